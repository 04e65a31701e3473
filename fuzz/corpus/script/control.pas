procedure Dene;
var
  X: Double;
  D: TDateTime;
begin
  try
    X := StrToFloat('12.5') / 0;
  except
    on E: Exception do
      ShowMessage(E.Message + ExceptionMessage);
  end;
  case Trunc(X) of
    1, 2: X := 3;
    5..9: X := 4;
  else
    X := 0;
  end;
  repeat
    X := X + 1;
    if X > 5 then Break;
  until False;
  while X < 10 do begin X := X + 1; Continue; end;
  D := Now;
  ShowMessage(FormatDateTime('dd.mm.yyyy', D));
  try
    raise Exception.Create('x');
  finally
    X := 0;
  end;
end;

begin
  Dene;
end.
