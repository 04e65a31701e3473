type
  TGuest = record
    Name: string;
    Nights: array[1..3] of Integer;
  end;
var
  Guests: array of TGuest;
  Grid: array[0..2, 1..2] of Integer;
  L: TStringList;
  y, m, d: Integer;
  s: string;

function Summary(const g: TGuest): string;
var Parts: string;
  procedure Add(const Text: string);
  begin
    if Parts <> '' then Parts := Parts + ', ';
    Parts := Parts + Text;
  end;
begin
  Add(g.Name);
  Add(IntToStr(g.Nights[1]));
  Result := Parts;
end;

begin
  SetLength(Guests, 2);
  Guests[0].Name := 'Ali';
  Guests[0].Nights[1] := 2;
  Grid[1, 2] := High(Guests);
  L := TStringList.Create;
  L.Add(Summary(Guests[0]));
  L.Delimiter := ';';
  L.DelimitedText := 'a;"b c";d';
  L.Sort;
  s := StringReplace(L.CommaText, ',', '|', [rfReplaceAll]);
  Delete(s, 1, 1);
  Insert('x', s, 2);
  DecodeDate(IncMonth(EncodeDate(2024, 1, 31), 1), y, m, d);
  try
    StrToInt(s);
  except
    on E: EConvertError do s := E.Message;
    on E: Exception do s := '';
  else
    s := '?';
  end;
  L.Free;
end.
