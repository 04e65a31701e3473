var
  Total: Integer;

function Twice(const A: Integer): Integer;
begin
  Result := A * 2;
end;

procedure onFormBeforeShow;
var
  I: Integer;
  S: string;
begin
  for I := 1 to 10 do
    Total := Total + Twice(I);
  S := Format('%d kisi', [Total]) + Copy('abcdef', 2, 3) + IntToStr(Length(S));
  if (Total > 10) and not (S = '') then
    ShowMessage(S)
  else
    Exit;
end;
