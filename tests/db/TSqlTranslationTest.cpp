// The translation cases: T-SQL as the program and the sites' reports write it,
// run against a real embedded database, with the result SQL Server gives.
#include "EmbeddedTestDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using kb::db::SqlError;
using kb::db::testing::EmbeddedTestDatabase;

namespace {

// Hotel-like tables every case starts from.
const char* const kFixture = R"(
CREATE TABLE [dbo].[ODALAR] (
  [ODAID] [int] IDENTITY (1, 1) NOT NULL,
  [ODANO] [nvarchar] (15) NULL,
  [KAT] [int] NULL,
  [FIYAT] [money] NULL,
  [TARIH] [datetime] NULL,
  [ACIKLAMA] [ntext] NULL,
  [AKTIF] [bit] NULL DEFAULT (0),
  CONSTRAINT [PK_ODALAR] PRIMARY KEY CLUSTERED ([ODAID]) ON [PRIMARY]
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
INSERT INTO ODALAR (ODANO, KAT, FIYAT, TARIH) VALUES ('A101', 1, 100.5, '03.05.2026 14:30')
INSERT INTO ODALAR (ODANO, KAT, FIYAT, TARIH) VALUES ('B102', 1, 80, '03.06.2026')
INSERT INTO ODALAR (ODANO, KAT, FIYAT, TARIH) VALUES ('C201', 2, 120, '12.31.2025 23:59')
CREATE TABLE MISAFIR (MID int NOT NULL, ADI nvarchar(50), ODANO nvarchar(15), CONSTRAINT PK_MISAFIR PRIMARY KEY (MID));
INSERT INTO MISAFIR VALUES (1, N'Çiğdem', 'A101'); INSERT INTO MISAFIR VALUES (2, N'Can', 'A101');
INSERT INTO MISAFIR VALUES (3, N'Ömer', 'B102'); INSERT INTO MISAFIR VALUES (4, N'Oya', NULL);
INSERT INTO MISAFIR VALUES (5, N'Şule', 'C201'); INSERT INTO MISAFIR VALUES (6, N'Seda', NULL);
INSERT INTO MISAFIR VALUES (7, N'ılgın', NULL); INSERT INTO MISAFIR VALUES (8, N'Irmak', NULL);
INSERT INTO MISAFIR VALUES (9, N'İpek', NULL); INSERT INTO MISAFIR VALUES (10, N'ibrahim', NULL)
CREATE TABLE PTARIH (TARIH datetime)
CREATE TABLE HESAP (ID int NOT NULL, TUTAR money NULL, N2 decimal(18,2) NULL, TARIH datetime NULL, AD nvarchar(50) NULL,
  ORAN float NULL, CONSTRAINT PK_HESAP PRIMARY KEY (ID))
INSERT INTO HESAP VALUES (1, 80, 80, '2026-03-05', N'Şule', 0.1)
INSERT INTO HESAP VALUES (2, 0.1, 0.1, '2026-03-31 23:59:59', N'Ali', 0.2)
CREATE TABLE ANA (ID int NOT NULL PRIMARY KEY)
CREATE TABLE ALT (ID int NOT NULL, ANAID int NULL, CONSTRAINT FK_ALT_ANA FOREIGN KEY (ANAID) REFERENCES ANA (ID))
INSERT INTO ANA VALUES (1) INSERT INTO ANA VALUES (2) INSERT INTO ALT VALUES (1, 1)
)";

// One case of the parameterised suite: the statement or batch to run against a database loaded
// with kFixture, and either the text it must give or the part of the error it must raise.
struct Case {
    // Becomes the GoogleTest name of the case through the generator on INSTANTIATE_TEST_SUITE_P,
    // so it must be unique and hold only letters, digits and underscores.
    const char* name;
    // May hold several statements, with or without separators, and GO lines. In batches such as an
    // INSERT followed by a SELECT, the expected rows are those of the final SELECT.
    const char* sql;
    // The text NULL in a cell stands for a null value, and an empty cell for empty text. Substring
    // expects bcd|a| with an empty third column, and PlusWithNullIsNull expects NULL.
    const char* expected;  // rows as "a|b;c|d", or "error: <part of the message>"
};

// Each case gets a database of its own in BehavesAsOnSqlServer, so what one changes never reaches
// another. Three cases insert MID 11 into MISAFIR, which would clash on the key if they shared
// one. Expected values follow SQL Server's output: money with four decimals (FIYAT + 1 gives
// 101.5000) and datetimes as year-month-day with milliseconds. Dotted date literals read month
// first, so A101's TARIH is stored as the fifth day of the third month.
const Case kCases[] = {
    // Row limits
    {"TopWithOrder", "SELECT TOP 2 ODANO FROM ODALAR ORDER BY ODANO DESC", "C201;B102"},
    {"TopInSubquery", "SELECT ODANO FROM ODALAR WHERE ODAID = (SELECT TOP 1 ODAID FROM ODALAR ORDER BY FIYAT DESC)", "C201"},
    {"TopInUnionMember", "SELECT TOP 1 ODANO FROM ODALAR WHERE KAT = 2 UNION SELECT ODANO FROM ODALAR WHERE KAT = 1 ORDER BY 1", "A101;B102;C201"},
    {"TopInEveryUnionMember", "SELECT TOP 1 ODANO FROM ODALAR UNION ALL SELECT TOP 1 ADI FROM MISAFIR ORDER BY 1", "A101;Çiğdem"},
    {"DistinctTop", "SELECT DISTINCT TOP 1 KAT FROM ODALAR ORDER BY KAT DESC", "2"},
    {"TopParenthesised", "SELECT TOP (1) ODANO FROM ODALAR ORDER BY ODANO", "A101"},
    // NULL handling and literals
    {"IsNull", "SELECT ISNULL(ODANO, '-') FROM MISAFIR WHERE MID IN (1, 4) ORDER BY MID", "A101;-"},
    {"IsNullEmptyFilter", "SELECT COUNT(*) FROM MISAFIR WHERE ISNULL(ODANO,'')<>''", "4"},
    {"Coalesce", "SELECT COALESCE(NULL, NULL, 'x')", "x"},
    {"NationalLiteral", "SELECT MID FROM MISAFIR WHERE ADI = N'Şule'", "5"},
    {"BracketsAndDboPrefixes", "SELECT [ODANO] FROM [dbo].[ODALAR] WHERE dbo.ODALAR.KAT = 2 AND [dbo].[ODALAR].[ODAID] > 0", "C201"},
    {"OwnDatabasePrefix", "SELECT COUNT(*) FROM OTEL.dbo.ODALAR", "3"},
    {"NoLockHint", "SELECT COUNT(*) FROM ODALAR WITH (NOLOCK) WHERE KAT = 1", "2"},
    {"NoLockHintWithAlias", "SELECT COUNT(*) FROM ODALAR O WITH (NOLOCK) INNER JOIN MISAFIR M (NOLOCK) ON M.ODANO = O.ODANO", "4"},
    {"AliasEqualsForm", "SELECT Oda = ODANO FROM ODALAR WHERE KAT = 2", "C201"},
    // Dates
    {"UsDateLiteralIsStoredAsIso", "SELECT TARIH FROM ODALAR WHERE ODANO = 'A101'", "2026-03-05 14:30:00.000"},
    {"UsDateLiteralCompares", "SELECT COUNT(*) FROM ODALAR WHERE TARIH >= '03.05.2026' AND TARIH < '03.06.2026'", "1"},
    {"DatesSortAsDates", "SELECT ODANO FROM ODALAR ORDER BY TARIH", "C201;A101;B102"},
    {"DateAddLongParts", "SELECT DATEADD(DAY,-1,TARIH), DATEADD(MINUTE,-30,TARIH), DATEADD(HOUR,10,TARIH), DATEADD(MONTH,1,TARIH), DATEADD(YEAR,1,TARIH) FROM ODALAR WHERE ODANO='A101'",
     "2026-03-04 14:30:00.000|2026-03-05 14:00:00.000|2026-03-06 00:30:00.000|2026-04-05 14:30:00.000|2027-03-05 14:30:00.000"},
    {"DateAddShortParts", "SELECT DATEADD(dd,1,'02.28.2026'), DATEADD(mi,90,'02.28.2026'), DATEADD(hh,-1,'01.01.2026'), DATEADD(mm,1,'01.31.2026'), DATEADD(yy,1,'02.29.2024')",
     "2026-03-01 00:00:00.000|2026-02-28 01:30:00.000|2025-12-31 23:00:00.000|2026-02-28 00:00:00.000|2025-02-28 00:00:00.000"},
    {"DateDiffCountsBoundaries", "SELECT DATEDIFF(YEAR,'12.31.2025','01.01.2026'), DATEDIFF(DAY,'03.05.2026 23:59','03.06.2026 00:01'), DATEDIFF(MINUTE,'03.05.2026 23:59','03.06.2026 00:01'), DATEDIFF(MONTH,'01.31.2026','02.01.2026'), DATEDIFF(HOUR,'03.05.2026 10:59','03.05.2026 11:00')",
     "1|1|2|1|1"},
    {"DateParts", "SELECT YEAR(TARIH), MONTH(TARIH), DAY(TARIH), DATEPART(HOUR, TARIH), DATEPART(mi, TARIH), DATEPART(dw, TARIH) FROM ODALAR WHERE ODANO='A101'", "2026|3|5|14|30|5"},
    {"GetDateIsNow", "SELECT DATEDIFF(DAY, GETDATE(), DATEADD(DAY, 1, GETDATE())), LEN(CONVERT(NVARCHAR(30), GETDATE(), 121))", "1|23"},
    {"GetDateArithmetic", "SELECT CASE WHEN GETDATE() - 1 < GETDATE() AND GETDATE() + 1 > GETDATE() THEN 'ok' END", "ok"},
    {"DatePlusNumberAddsDays", "SELECT TARIH + 1, TARIH - 0.5 FROM ODALAR WHERE ODANO='B102'", "2026-03-07 00:00:00.000|2026-03-05 12:00:00.000"},
    {"ConvertStyle126", "SELECT CONVERT(NVARCHAR(10), TARIH, 126) FROM ODALAR WHERE ODANO='A101'", "2026-03-05"},
    {"ConvertStyle8", "SELECT CONVERT(NVARCHAR(8), TARIH, 8), SUBSTRING(CONVERT(NVARCHAR(10),TARIH,8),1,5) FROM ODALAR WHERE ODANO='A101'", "14:30:00|14:30"},
    {"ConvertOtherStyles", "SELECT CONVERT(NVARCHAR(10), TARIH, 104), CONVERT(NVARCHAR(10), TARIH, 103), CONVERT(NVARCHAR(8), TARIH, 112), CONVERT(NVARCHAR(19), TARIH, 120) FROM ODALAR WHERE ODANO='A101'",
     "05.03.2026|05/03/2026|20260305|2026-03-05 14:30:00"},
    {"DateOnlyByConvertAndCast", "SELECT COUNT(*) FROM ODALAR WHERE CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME) = '03.05.2026'", "1"},
    {"CastTextToDateTime", "SELECT CAST('2026-03-05' AS DATETIME), CAST('20260305' AS DATETIME), CONVERT(DATETIME, '05.03.2026', 104)",
     "2026-03-05 00:00:00.000|2026-03-05 00:00:00.000|2026-03-05 00:00:00.000"},
    {"CastBadDate", "SELECT CAST('hello' AS DATETIME)", "error: Conversion failed when converting date and/or time from character string."},
    // Numbers and texts
    {"CastToNumbers", "SELECT CAST('12' AS INT) + 1, CAST(2.7 AS INT), CAST('1.5' AS FLOAT), CAST(FIYAT AS INT) FROM ODALAR WHERE ODANO='A101'", "13|2|1.5|101"},
    {"CastTextToIntFails", "SELECT CAST('12a' AS INT)", "error: Conversion failed when converting the nvarchar value '12a' to data type int."},
    {"CastToText", "SELECT CAST(KAT AS NVARCHAR) + '-' + ODANO, CAST(ODANO AS NVARCHAR(2)) FROM ODALAR WHERE ODANO='A101'", "1-A101|A1"},
    {"PlusJoinsTexts", "SELECT ODANO + ' / ' + ISNULL(ADI,'') FROM MISAFIR WHERE MID = 1", "A101 / Çiğdem"},
    {"PlusAddsNumbers", "SELECT KAT + KAT, FIYAT + 1, 1 + '2', '2' + 1 FROM ODALAR WHERE ODANO='A101'", "2|101.5000|3|3"},
    {"PlusNumberAndTextFails", "SELECT KAT + ODANO FROM ODALAR", "error: Conversion failed when converting the nvarchar value 'A101' to data type int."},
    {"PlusWithNullIsNull", "SELECT ODANO + NULL FROM ODALAR WHERE ODANO='A101'", "NULL"},
    {"IntegerDivision", "SELECT 7 / 2, 7 % 3, 7.0 / 2", "3|1|3.500000"},
    {"DivideByZeroFails", "SELECT KAT / 0 FROM ODALAR", "error: Divide by zero error encountered."},
    {"CharIndex", "SELECT CHARINDEX('b','abc'), CHARINDEX('B','abc'), CHARINDEX('x','abc'), CHARINDEX(',01,', ',02,01,'), CHARINDEX('a','aXa',2)", "2|2|0|4|3"},
    {"Substring", "SELECT SUBSTRING('abcdef', 2, 3), SUBSTRING('abc', 0, 2), SUBSTRING('abc', 5, 1)", "bcd|a|"},
    {"LenIgnoresTrailingBlanks", "SELECT LEN('ab  '), LEN('  ab'), LEN(''), LEN(NULL), LEN(12345)", "2|4|0|NULL|5"},
    {"UpperLowerTurkish", "SELECT UPPER(N'istanbul ılık'), LOWER(N'İSTANBUL ILIK')", "İSTANBUL ILIK|istanbul ılık"},
    {"ReplaceIgnoresCase", "SELECT REPLACE('Abc abc', 'B', 'x')", "Axc axc"},
    {"LeftRightTrim", "SELECT LEFT('abcdef', 2), RIGHT('abcdef', 2), LTRIM('  a '), RTRIM(' a  ') + '|'", "ab|ef|a | a|"},
    {"StrAbsRound", "SELECT STR(12.345, 8, 2), STR(5), ABS(-3), ROUND(2.345, 2), ROUND(1234, -2), ROUND(2.5, 0)", "   12.35|         5|3|2.350|1200|3.0"},
    {"NewIdIsAGuid", "SELECT LEN(NEWID())", "36"},
    // Collation
    {"TextEqualityIgnoresCase", "SELECT COUNT(*) FROM ODALAR WHERE ODANO = 'a101'", "1"},
    {"TurkishOrder", "SELECT ADI FROM MISAFIR ORDER BY ADI", "Can;Çiğdem;ılgın;Irmak;ibrahim;İpek;Oya;Ömer;Seda;Şule"},
    {"TurkishDottedIPairs", "SELECT COUNT(*) FROM MISAFIR WHERE ADI = N'İBRAHİM' OR ADI = N'ILGIN'", "2"},
    {"LikeIgnoresCaseTurkish", "SELECT ADI FROM MISAFIR WHERE ADI LIKE 'i%' ORDER BY MID", "İpek;ibrahim"},
    {"LikeClassesAndUnderscore", "SELECT ADI FROM MISAFIR WHERE ADI LIKE N'[ÇS]%' OR ADI LIKE 'O_a' ORDER BY MID", "Çiğdem;Oya;Seda"},
    {"GroupByAndDistinctFollowCollation", "INSERT INTO MISAFIR VALUES (11, N'can', NULL) SELECT COUNT(DISTINCT ADI) FROM MISAFIR WHERE ADI LIKE 'c%'", "1"},
    {"TextComparisonOrder", "SELECT COUNT(*) FROM MISAFIR WHERE ADI < N'D'", "2"},
    // Types as SQL Server has them: money keeps four decimals and divides
    // without rounding up, decimals take the scale of SQL Server's rules,
    // whole numbers stay whole
    {"MoneyAndDecimalDivision", "SELECT TUTAR/3, N2/3 FROM HESAP WHERE ID = 1", "26.6666|26.666666"},
    {"AverageOfIntegersIsAnInteger", "SELECT AVG(ID), AVG(-ID) FROM HESAP", "1|-1"},
    {"IntegerDivisionTruncatesTowardZero", "SELECT -7 / 2, 7 % -3", "-3|1"},
    {"MinusOfANegativeNumber", "SELECT -(-1), - -2.5, -(-(-3)), 5 - -1\n, ID FROM HESAP WHERE ID = - -1", "1|2.5|-3|6|1"},
    {"IntegerOverflowFails", "SELECT ID * 2147483647 FROM HESAP", "error: Arithmetic overflow error converting expression to data type int."},
    {"SumsKeepTheirTypes", "SELECT SUM(TUTAR), SUM(N2), SUM(ID) FROM HESAP", "80.1000|80.10|3"},
    {"AveragesOfMoneyAndDecimals", "SELECT AVG(TUTAR), AVG(N2) FROM HESAP", "40.0500|40.050000"},
    {"MoneyTimesMoney", "SELECT TUTAR * TUTAR, N2 * N2, TUTAR * 3 FROM HESAP WHERE ID = 2", "0.0100|0.0100|0.3000"},
    {"DecimalLiteralsAreExact", "SELECT 0.1 + 0.2, 10.00 / 3, 2.0 / 3, 1.0 / 3 * 3", "0.3|3.333333|0.666666|0.999999"},
    {"DecimalPlusInteger", "SELECT N2 + 1, N2 - ID, TUTAR + ID FROM HESAP WHERE ID = 1", "81.00|79.00|81.0000"},
    {"FloatStaysFloat", "SELECT ORAN * 2, ORAN + TUTAR FROM HESAP WHERE ID = 2", "0.4|0.30000000000000004"},
    {"MoneyRoundsToAWholeNumberDecimalIsCut", "SELECT CAST(CAST(2.5 AS MONEY) AS INT), CAST(2.5 AS INT), CAST(-2.5 AS INT)", "3|2|-2"},
    {"CastToDecimalRounds", "SELECT CAST(2.345 AS DECIMAL(10,2)), CAST('1.005' AS MONEY), CAST(N2 AS DECIMAL(5,1)) FROM HESAP WHERE ID = 2", "2.35|1.0050|0.1"},
    {"InsertedMoneyHasFourDecimals", "INSERT INTO HESAP (ID, TUTAR, N2) VALUES (3, 1.23456, 1.235) SELECT TUTAR, N2 FROM HESAP WHERE ID = 3", "1.2346|1.24"},
    {"TextReadAsNumberOnInsert", "INSERT INTO HESAP (ID, TUTAR, AD) VALUES ('12', '7.5', 'x') SELECT ID, TUTAR FROM HESAP WHERE AD = 'x'", "12|7.5000"},
    {"TextThatIsNoNumberFailsOnInsert", "INSERT INTO HESAP (ID) VALUES ('abc')", "error: Conversion failed when converting the nvarchar value 'abc' to data type int."},
    {"DecimalOverflowFails", "INSERT INTO HESAP (ID, N2) VALUES (5, 12345678901234567.5)", "error: Arithmetic overflow error converting numeric to data type numeric."},
    {"MoneyOverflowFails", "UPDATE HESAP SET TUTAR = 1e16 WHERE ID = 1", "error: Arithmetic overflow error converting expression to data type money."},
    {"SmallintOverflowFails", "SELECT CAST(40000 AS SMALLINT)", "error: Arithmetic overflow error converting expression to data type smallint."},
    {"TextToMoneyFails", "SELECT CAST('abc' AS MONEY)", "error: Cannot convert a char value to money. The char value has incorrect syntax."},
    {"ComputedViewColumnsKeepTheirType", "CREATE VIEW VW_H AS SELECT ID, TUTAR / 3 AS UCTE FROM HESAP\nSELECT UCTE * 3 FROM VW_H WHERE ID = 1", "79.9998"},
    {"SelectIntoKeepsComputedTypes", "SELECT ID, TUTAR / 3 AS U INTO HK FROM HESAP SELECT U, U * 3 FROM HK WHERE ID = 1", "26.6666|79.9998"},
    // Date literals as SQL Server reads them (month first), only where a date meets them
    {"DateEqualsDateOnlyText", "SELECT ID FROM HESAP WHERE TARIH = '2026-03-05'", "1"},
    {"DateBetweenCompactTexts", "SELECT ID FROM HESAP WHERE TARIH BETWEEN '20260301' AND '20260331'", "1"},
    {"DateLiteralForms",
     "SELECT COUNT(*) FROM HESAP WHERE TARIH IN ('20260305', '2026-03-31T23:59:59', '2026-03-31 23:59:59.000', '03/05/2026', {ts '2026-03-05 00:00:00'}, {d '2026-03-05'})",
     "2"},
    {"DateLiteralWithTimeMonthFirst", "SELECT ODANO FROM ODALAR WHERE TARIH = '03.05.2026 14:30' OR TARIH = '2025/12/31 23:59'", "A101;C201"},
    {"DateWithTimeIsNotTheDay", "SELECT COUNT(*) FROM HESAP WHERE TARIH = '2026-03-31'", "0"},
    {"TheCliDateFormReadsBack", "SELECT ID FROM HESAP WHERE TARIH = '2026-03-31 23:59:59'", "2"},
    {"ImpossibleDateFails", "SELECT ID FROM HESAP WHERE TARIH = '2026-02-30'", "error: Conversion failed when converting date and/or time from character string."},
    {"DayFirstDateFailsAsSqlServerReadsMonthFirst", "SELECT ID FROM HESAP WHERE TARIH < '31.12.2026'", "error: Conversion failed when converting date and/or time from character string."},
    {"ImpossibleDateFailsOnInsert", "INSERT INTO PTARIH VALUES ('13.45.2026')", "error: Conversion failed when converting date and/or time from character string."},
    {"TextColumnKeepsADateLikeText", "CREATE TABLE AYAR (DEGER nvarchar(20)) INSERT INTO AYAR VALUES ('05.06.2026') SELECT DEGER FROM AYAR WHERE DEGER = '05.06.2026'", "05.06.2026"},
    {"DateAsTextComparesAsText", "SELECT COUNT(*) FROM HESAP WHERE CONVERT(NVARCHAR(10), TARIH, 104) = '05.03.2026'", "1"},
    {"IsNullOfADateTakesADate", "SELECT COUNT(*) FROM HESAP WHERE ISNULL(TARIH, '01.01.2000') > '2026-03-30'", "1"},
    {"EmptyTextIsTheFirstDay", "SELECT CAST('' AS DATETIME)", "1900-01-01 00:00:00.000"},
    // Collation on every text expression; trailing blanks do not count for comparisons
    {"IsNullKeepsTheCollation", "SELECT ID FROM HESAP WHERE ISNULL(AD,'') = 'şULE'", "1"},
    {"TrailingBlanksDoNotCount", "SELECT ID FROM HESAP WHERE AD = 'Şule   '", "1"},
    {"TrailingBlanksDoNotCountInOrder", "SELECT COUNT(*) FROM HESAP WHERE AD <> 'ali  ' AND AD > 'Şule ' ", "0"},
    {"LikeKeepsTrailingBlanks", "SELECT COUNT(*) FROM HESAP WHERE AD LIKE 'Şule '", "0"},
    {"CollationThroughExpressions",
     "SELECT COUNT(*) FROM HESAP WHERE COALESCE(AD,'') = 'şule' AND NULLIF(AD,'x') = 'ŞULE' AND (CASE WHEN ID = 1 THEN AD END) = 'şule' "
     "AND AD + '' = 'ŞULE' AND SUBSTRING(AD, 1, 2) = 'şU' AND LTRIM(AD) = 'şule' AND UPPER(AD) = 'şule' AND (SELECT AD FROM HESAP WHERE ID = 1) = 'ŞULE' "
     "AND ISNULL(AD,'') IN ('ŞULE')", "1"},
    {"LiteralsCompareWithoutCase", "SELECT CASE WHEN 'abc' = 'ABC' THEN 1 ELSE 0 END", "1"},
    {"MinAndOrderOfExpressionsAreTurkish", "SELECT MIN(ISNULL(ADI,'')), MAX(ISNULL(ADI,'')) FROM MISAFIR WHERE MID IN (3, 6)", "Ömer|Seda"},
    {"OrderByExpressionIsTurkish", "SELECT ISNULL(ADI,'') FROM MISAFIR WHERE MID IN (3, 6) ORDER BY ISNULL(ADI,'')", "Ömer;Seda"},
    {"DistinctExpressionIgnoresCase", "INSERT INTO MISAFIR VALUES (11, N'CAN', NULL) SELECT COUNT(DISTINCT ISNULL(ADI,'')) FROM MISAFIR WHERE MID IN (2, 11)", "1"},
    {"GroupByExpressionIgnoresCase", "INSERT INTO MISAFIR VALUES (11, N'CAN', NULL) SELECT COUNT(*) FROM MISAFIR WHERE MID IN (2, 11) GROUP BY LTRIM(ADI)", "2"},
    // SQL Server's texts where the program reads them
    {"ForeignKeyDeleteConflict", "DELETE FROM ANA WHERE ID = 1",
     "error: The DELETE statement conflicted with the REFERENCE constraint \"FK_ALT_ANA\". The conflict occurred in database \"OTEL\", table \"dbo.ALT\", column 'ANAID'."},
    {"ForeignKeyInsertConflict", "INSERT INTO ALT VALUES (2, 9)",
     "error: The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_ALT_ANA\". The conflict occurred in database \"OTEL\", table \"dbo.ANA\", column 'ID'."},
    {"DeleteWithoutReferencesWorks", "DELETE FROM ANA WHERE ID = 2 SELECT COUNT(*) FROM ANA", "1"},
    {"DuplicateKey", "INSERT INTO HESAP (ID) VALUES (1)", "error: Violation of PRIMARY KEY constraint 'PK_HESAP'. Cannot insert duplicate key in object 'dbo.HESAP'."},
    {"NullIntoNotNullColumn", "INSERT INTO HESAP (TUTAR) VALUES (1)",
     "error: Cannot insert the value NULL into column 'ID', table 'OTEL.dbo.HESAP'; column does not allow nulls. INSERT fails."},
    {"InvalidObjectName", "SELECT * FROM YOKTABLO", "error: Invalid object name 'YOKTABLO'."},
    {"InvalidColumnName", "SELECT YOKKOLON FROM HESAP", "error: Invalid column name 'YOKKOLON'."},
    {"UnboundQualifiedColumn", "SELECT H.YOK FROM HESAP H", "error: The multi-part identifier \"H.YOK\" could not be bound."},
    // Control flow and batches
    {"IfNotExistsInsertsOnce",
     "IF NOT EXISTS (SELECT * FROM ODALAR WHERE ODANO='D301') INSERT INTO ODALAR (ODANO) VALUES ('D301')\n"
     "IF NOT EXISTS (SELECT * FROM ODALAR WHERE ODANO='D301') INSERT INTO ODALAR (ODANO) VALUES ('D301')\n"
     "SELECT COUNT(*) FROM ODALAR WHERE ODANO='D301'", "1"},
    {"IfCountEqualsZero",
     "IF (SELECT COUNT(*) FROM PTARIH)=0 \r\nINSERT INTO PTARIH (TARIH) VALUES('03.05.2026');\n"
     "IF (SELECT COUNT(*) FROM PTARIH)=0 \r\nINSERT INTO PTARIH (TARIH) VALUES('04.05.2026');\n"
     "SELECT TARIH FROM PTARIH WITH (NOLOCK)", "2026-03-05 00:00:00.000"},
    {"IfBlockElse",
     "IF EXISTS (SELECT * FROM ODALAR WHERE KAT = 9) BEGIN INSERT INTO PTARIH VALUES ('01.01.2020') END "
     "ELSE BEGIN INSERT INTO PTARIH VALUES ('02.02.2022'); INSERT INTO PTARIH VALUES ('03.03.2023') END "
     "SELECT COUNT(*) FROM PTARIH", "2"},
    {"StatementsOnSeparateLines", "UPDATE ODALAR SET KAT = 5 WHERE ODANO = 'A101'\nUPDATE ODALAR SET KAT = 6 WHERE ODANO = 'B102'\nSELECT SUM(KAT) FROM ODALAR", "13"},
    {"GoLinesSeparateBatches", "UPDATE ODALAR SET KAT = 7\nGO\nSELECT MAX(KAT) FROM ODALAR\nGO", "7"},
    // Data changes
    {"InsertSelect", "INSERT INTO PTARIH (TARIH) SELECT TARIH FROM ODALAR WHERE KAT = 1 SELECT COUNT(*) FROM PTARIH", "2"},
    {"InsertWithoutColumnListSkipsIdentity", "INSERT INTO ODALAR VALUES ('E1', 3, 10, NULL, NULL, 1) SELECT ODAID, ODANO FROM ODALAR WHERE KAT = 3", "4|E1"},
    {"SelectInto", "SELECT ODANO, TARIH INTO ODAKOPYA FROM ODALAR WHERE KAT = 1 SELECT COUNT(*) FROM ODAKOPYA WHERE ODANO = 'a101'", "1"},
    {"UpdateFromJoinWithAliases",
     "UPDATE M SET M.ADI = O.ODANO + '-' + M.ADI FROM MISAFIR M INNER JOIN ODALAR O ON O.ODANO = M.ODANO WHERE O.KAT = 1 "
     "SELECT ADI FROM MISAFIR WHERE ODANO IS NOT NULL ORDER BY MID", "A101-Çiğdem;A101-Can;B102-Ömer;Şule"},
    {"UpdateFromJoinTargetByName",
     "UPDATE MISAFIR SET ODANO = ODALAR.ODANO + '!' FROM MISAFIR INNER JOIN ODALAR ON MISAFIR.ODANO = ODALAR.ODANO WHERE ODALAR.KAT = 2 "
     "SELECT ODANO FROM MISAFIR WHERE MID = 5", "C201!"},
    {"UpdateFromLeftJoin",
     "UPDATE M SET ODANO = ISNULL(O.ODANO, 'YOK') FROM MISAFIR AS M LEFT JOIN ODALAR AS O ON O.ODANO = M.ODANO AND O.KAT = 1 WHERE M.MID <= 5 "
     "SELECT ODANO FROM MISAFIR WHERE MID <= 5 ORDER BY MID", "A101;A101;B102;YOK;YOK"},
    {"UpdateFromOtherTable", "UPDATE ODALAR SET FIYAT = 0 FROM MISAFIR WHERE MISAFIR.ODANO = ODALAR.ODANO AND MISAFIR.ADI = N'Ömer' SELECT ODANO FROM ODALAR WHERE FIYAT = 0", "B102"},
    {"DeleteFromJoin", "DELETE FROM MISAFIR FROM MISAFIR M INNER JOIN ODALAR O ON O.ODANO = M.ODANO WHERE O.KAT = 1 SELECT COUNT(*) FROM MISAFIR", "7"},
    {"DeleteAliasFromJoin", "DELETE M FROM MISAFIR M JOIN ODALAR O ON O.ODANO = M.ODANO WHERE O.KAT = 2 SELECT COUNT(*) FROM MISAFIR", "9"},
    {"RowCount", "UPDATE ODALAR SET KAT = 1 WHERE KAT = 1 SELECT @@ROWCOUNT", "2"},
    // Definitions
    {"IdentityWithSeed", "CREATE TABLE T1 (ID int IDENTITY(100,1) NOT NULL, A nvarchar(10)) INSERT INTO T1 (A) VALUES ('x') SELECT ID, @@IDENTITY, SCOPE_IDENTITY() FROM T1", "100|100|100"},
    {"DefaultsApply", "INSERT INTO ODALAR (ODANO) VALUES ('F1') SELECT AKTIF FROM ODALAR WHERE ODANO = 'F1'", "0"},
    {"AlterTableAddSeveralColumns", "ALTER TABLE ODALAR ADD NOTU nvarchar(20) NULL, SAYI int SELECT COUNT(*) FROM ODALAR WHERE NOTU IS NULL AND SAYI IS NULL", "3"},
    {"AlterTableAddedTextColumnsFollowCollation", "ALTER TABLE ODALAR ADD   EFILTER [nvarchar] (150)  NULL  UPDATE ODALAR SET EFILTER = 'abc' SELECT COUNT(*) FROM ODALAR WHERE EFILTER = 'ABC'", "3"},
    {"AlterTableDropColumn", "ALTER TABLE ODALAR DROP COLUMN ACIKLAMA SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID('ODALAR') AND name = 'ACIKLAMA'", "0"},
    {"AddPrimaryKeyTwiceFails", "ALTER TABLE [dbo].[ODALAR] WITH NOCHECK ADD CONSTRAINT [PK_X] PRIMARY KEY CLUSTERED ([ODAID]) ON [PRIMARY]",
     "error: Table 'ODALAR' already has a primary key defined on it."},
    {"EnsureTableKeyStatement",
     "CREATE TABLE [dbo].[YENI] ( [YENIID] [int] NOT NULL, ADI nvarchar(10) ) ON [PRIMARY] "
     "ALTER TABLE [dbo].[YENI] WITH NOCHECK ADD CONSTRAINT [PK_YENI] PRIMARY KEY CLUSTERED ([YENIID]) ON [PRIMARY], CONSTRAINT [IX_YENI] UNIQUE NONCLUSTERED ([YENIID]) ON [PRIMARY] "
     "INSERT INTO YENI VALUES (1, 'a') SELECT COUNT(*) FROM sysobjects WHERE name = 'YENI' AND xtype = 'U'", "1"},
    {"CreateAndDropView", "CREATE VIEW VW_KAT AS SELECT KAT, COUNT(*) AS SAYI FROM ODALAR GROUP BY KAT\nSELECT SAYI FROM VW_KAT WHERE KAT = 1\nDROP VIEW VW_KAT", "2"},
    // Catalogue
    {"EnsureTableGuard",
     "if not exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[ODALAR]') and OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].ODALAR ( X int ) "
     "SELECT COUNT(*) FROM ODALAR", "3"},
    {"EnsureFieldGuard",
     "IF NOT EXISTS (SELECT * FROM SYSCOLUMNS INNER JOIN SYSOBJECTS ON SYSOBJECTS.id = SYSCOLUMNS.id  WHERE SYSCOLUMNS.NAME = 'KAT' AND SYSOBJECTS.name = 'odalar')  ALTER TABLE [ODALAR] ADD KAT int "
     "SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID(N'ODALAR')", "7"},
    {"ObjectIdAndProperty", "SELECT CASE WHEN OBJECT_ID(N'[dbo].[ODALAR]') = OBJECT_ID('odalar') THEN 1 END, OBJECT_ID('YOK'), OBJECTPROPERTY(OBJECT_ID('ODALAR'), N'IsView')", "1|NULL|0"},
    {"SysDatabasesFromMaster", "SELECT name FROM master.dbo.sysdatabases WHERE name = 'otel'", "OTEL"},
    {"SysDatabasesList", "SELECT TOP 1000 name FROM sysdatabases WHERE name NOT IN ('MASTER','MODEL','MSDB','TEMPDB','PUBS','TEMPDB')", "OTEL"},
    {"DbName", "SELECT DB_NAME()", "OTEL"},
    // Refused constructs and syntax errors
    {"UseOfAMissingDatabaseFails", "USE YOK", "error: Database 'YOK' does not exist. Make sure that the name is entered correctly."},
    {"TempTablesAreRefused", "SELECT * FROM #GECICI", "error: The embedded database does not support temporary tables (#GECICI)."},
    {"VariablesAreRefused", "DECLARE @X int", "error: The embedded database does not support variables (DECLARE)."},
    {"TopPercentIsRefused", "SELECT TOP 10 PERCENT * FROM ODALAR", "error: The embedded database does not support TOP ... PERCENT."},
    {"UnknownFunctionIsRefused", "SELECT SOUNDEX(ODANO) FROM ODALAR", "error: The embedded database does not support the function SOUNDEX."},
    {"OtherDatabaseIsRefused", "SELECT * FROM VOSKUSETUP.dbo.LANGSENT", "error: The embedded database does not support names in another database"},
    {"UnknownTypeIsRefused", "CREATE TABLE X (A xml)", "error: The embedded database does not support the data type XML."},
    {"ProceduresAreRefused", "EXEC sp_who", "error: The embedded database does not support stored procedures (EXEC)."},
    {"SyntaxErrorSaysWhere", "SELECT * FROM ODALAR WHERE", "error: Incorrect syntax near 'end of text' (line 1, column 27)."},
    {"SyntaxErrorOnLaterLine", "SELECT *\nFROM ODALAR\nWHERE KAT = = 1", "error: Incorrect syntax near '=' (line 3, column 13)."},
    {"UnclosedString", "SELECT 'abc", "error: Unclosed quotation mark (line 1, column 8)."},
};

// Carries Case as the parameter type and has no setup of its own, since each run builds its
// database in the test body.
class TSqlTranslation : public ::testing::TestWithParam<Case> {};

// Runs one case: loads the fixture, then either expects a SqlError whose text holds the expected
// part, or compares the rows as text.
TEST_P(TSqlTranslation, BehavesAsOnSqlServer)
{
    // A new database for each case, so every case starts from kFixture alone.
    EmbeddedTestDatabase db;
    // The fixture is itself T-SQL, with brackets, ON [PRIMARY], IDENTITY and statements without
    // separators, so it already goes through the translation. A SqlError thrown here fails the
    // case as an uncaught exception before the case's own SQL runs.
    db.engine->execute(QString::fromUtf8(kFixture));
    const Case& c = GetParam();
    const QString expected = QString::fromUtf8(c.expected);
    // The prefix picks the branch; mid(7) drops the seven characters of error, colon and space,
    // leaving the message part to look for.
    if (expected.startsWith(QLatin1String("error: "))) {
        try {
            // If rows returns instead of throwing, the case fails and shows what came back.
            const QString got = db.rows(QString::fromUtf8(c.sql));
            FAIL() << "expected an error, got rows: " << got.toStdString();
        } catch (const SqlError& e) {
            // contains rather than equality lets a case give only the part of a message that
            // matters.
            EXPECT_TRUE(e.text().contains(expected.mid(7))) << e.text().toStdString();
        }
        // Returns so the row comparison below is not also made on an error case.
        return;
    }
    // Compared as std::string, so a mismatch prints both texts.
    EXPECT_EQ(db.rows(QString::fromUtf8(c.sql)).toStdString(), expected.toStdString());
}

// The lambda names each instantiated test after Case::name instead of its index, so a failure
// reads as, for instance, Cases/TSqlTranslation.BehavesAsOnSqlServer/TopWithOrder.
INSTANTIATE_TEST_SUITE_P(Cases, TSqlTranslation, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The statement is an UPDATE ... FROM with a join, whose translation uses a parameter more than
// once. Values must still be taken by their position in the statement as written: the first ? is X
// and the second is 2.
TEST(TSqlTranslationParameters, BindByPositionEvenWhenTheTranslationRepeatsThem)
{
    EmbeddedTestDatabase db;
    db.engine->execute(QString::fromUtf8(kFixture));
    // Only MID 5 is in a room on floor 2, so only that guest is renamed.
    db.engine->execute(QStringLiteral("UPDATE M SET ADI = ? FROM MISAFIR M JOIN ODALAR O ON O.ODANO = M.ODANO WHERE O.KAT = ?"),
                       {QStringLiteral("X"), 2});
    // The lower-case x finds the upper-case X through the case-insensitive collation, and only row
    // 5 matches.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT MID FROM MISAFIR WHERE ADI = ?"), {QStringLiteral("x")}), QStringLiteral("5"));
    const QDateTime when(QDate(2026, 3, 5), QTime(14, 30));
    // A QDateTime parameter must match A101's stored datetime, which holds the same minute.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ODANO FROM ODALAR WHERE TARIH = ?"), {when}), QStringLiteral("A101"));
}

// Text bound where a datetime is compared or stored is read as a date literal, month first, as in
// the case table.
TEST(TSqlTranslationParameters, TextsBoundForDatesAreReadAsDates)
{
    EmbeddedTestDatabase db;
    db.engine->execute(QString::fromUtf8(kFixture));
    // Date-only text equals the midnight value in HESAP row 1.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ID FROM HESAP WHERE TARIH = ?"), {QStringLiteral("2026-03-05")}), QStringLiteral("1"));
    // The dotted text is read month first and stored with its 10:15 kept.
    db.engine->execute(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {QStringLiteral("03.05.2026 10:15")});
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TARIH FROM PTARIH")), QStringLiteral("2026-03-05 10:15:00.000"));
    // Text that is no date makes the UPDATE throw SqlError.
    EXPECT_THROW(db.engine->execute(QStringLiteral("UPDATE PTARIH SET TARIH = ?"), {QStringLiteral("yarın")}), SqlError);
    // The row keeps its earlier value, so the failed UPDATE changed nothing.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT TARIH FROM PTARIH")), QStringLiteral("2026-03-05 10:15:00.000"));
}

// Each statement fails in a different way: decimal overflow, text that is no number stored as
// money, int overflow, an impossible date, and a delete blocked by a foreign key. The tables they
// touch must read exactly as before.
TEST(TSqlTranslationBadInput, AFailedStatementChangesNothing)
{
    // ID + 2147483647 overflows int on both rows, since 1 + 2147483647 is 2147483648. In DELETE
    // FROM ANA, ID 2 has no child row but ID 1 has one in ALT, so the count must stay 2. Removing
    // row 2 while refusing row 1 would show as a changed count.
    const char* const failing[] = {
        "INSERT INTO HESAP (ID, N2) VALUES (7, 1e20)",
        "UPDATE HESAP SET TUTAR = 'çok'",
        "UPDATE HESAP SET ID = ID + 2147483647",
        "INSERT INTO HESAP (ID, TARIH) VALUES (8, '02.30.2026')",
        "DELETE FROM ANA",
    };
    for (const char* sql : failing) {
        // A new database for each statement keeps one failure's leftovers from hiding or causing
        // another's.
        EmbeddedTestDatabase db;
        db.engine->execute(QString::fromUtf8(kFixture));
        // A snapshot of the HESAP columns the statements touch and the row count of ANA, joined
        // with a slash.
        const QString before = db.rows(QStringLiteral("SELECT ID, TUTAR, N2, TARIH FROM HESAP ORDER BY ID")) + u'/'
                               + db.rows(QStringLiteral("SELECT COUNT(*) FROM ANA"));
        EXPECT_THROW(db.engine->execute(QString::fromUtf8(sql)), SqlError) << sql;
        const QString after = db.rows(QStringLiteral("SELECT ID, TUTAR, N2, TARIH FROM HESAP ORDER BY ID")) + u'/'
                              + db.rows(QStringLiteral("SELECT COUNT(*) FROM ANA"));
        // Any difference between the two snapshots means part of the failed statement took effect.
        EXPECT_EQ(after.toStdString(), before.toStdString()) << sql;
    }
}

// Joins times copies of part with separator between them: repeated("1", 3, " + ") gives 1 + 1 + 1,
// and times 0 gives an empty string.
QString repeated(const QString& part, int times, const QString& separator = QString())
{
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << part;
    return parts.join(separator);
}

// Deep statements are refused as SQL Server refuses them, at a depth the stack
// holds in every build; long chains of AND and OR and long sums run. SQLite's
// parser takes only a few dozen nested calls, so deeply nested functions say so by name.
TEST(TSqlTranslationBadInput, NestingIsRefusedByNameNeverByACrash)
{
    // The start of the refusal for nesting past the limit.
    const QString tooDeep = QStringLiteral("Some part of your SQL statement is nested too deeply");
    // The start of the refusal when the translated expression would pass the nesting depth
    // SQLite's parser takes.
    const QString tooDeepForSqlite = QStringLiteral("The embedded database does not support expressions nested this deeply");
    struct Case {
        QString sql;
        QString rows;   // what it gives, or else
        QString error;  // the start of its refusal
    };
    // Chains are not depth: 990 terms joined by AND or by OR run, as do an IN list of 5000 values
    // and sums of 15, 60 and 250 terms. Parentheses pass at 250 levels and are refused at 260, and
    // a sum of 300 terms is refused like deeper nesting. Sixty negations around parentheses, or
    // 100 nested ABS(ISNULL()), hit the SQLite limit. The largest cases, 200000 terms, 5000
    // parentheses and 20000 NOT or ~, must end in a refusal, not exhaust the stack.
    const Case cases[] = {
        {QStringLiteral("SELECT 1 WHERE ") + repeated(QStringLiteral("1 = 1"), 990, QStringLiteral(" AND ")), QStringLiteral("1"), {}},
        {QStringLiteral("SELECT 1 WHERE ") + repeated(QStringLiteral("1 = 0"), 990, QStringLiteral(" OR ")) + QStringLiteral(" OR 2 = 2"),
         QStringLiteral("1"), {}},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("("), 250) + u'7' + repeated(QStringLiteral(")"), 250), QStringLiteral("7"), {}},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("("), 260) + u'7' + repeated(QStringLiteral(")"), 260), {}, tooDeep},
        {QStringLiteral("SELECT 1 WHERE 1 IN (") + repeated(QStringLiteral("1"), 5000, QStringLiteral(",")) + u')', QStringLiteral("1"), {}},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("1"), 15, QStringLiteral(" + ")), QStringLiteral("15"), {}},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("1"), 60, QStringLiteral(" + ")), QStringLiteral("60"), {}},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("1"), 250, QStringLiteral(" + ")), QStringLiteral("250"), {}},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("-("), 60) + QStringLiteral("1 + 1") + repeated(QStringLiteral(")"), 60), {}, tooDeepForSqlite},
        // A function reads its argument twice (type and text): written once, however deep.
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("ABS("), 16) + QStringLiteral("-1") + repeated(QStringLiteral(")"), 16), QStringLiteral("1"), {}},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("ABS(ISNULL("), 100) + u'1' + repeated(QStringLiteral(", 2))"), 100), {}, tooDeepForSqlite},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("1"), 300, QStringLiteral(" + ")), {}, tooDeep},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("1"), 200000, QStringLiteral("+")), {}, tooDeep},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("("), 5000) + u'7' + repeated(QStringLiteral(")"), 5000), {}, tooDeep},
        {QStringLiteral("SELECT 1 WHERE ") + repeated(QStringLiteral("NOT "), 20000) + QStringLiteral("1 = 1"), {}, tooDeep},
        {QStringLiteral("SELECT ") + repeated(QStringLiteral("~"), 20000) + u'1', {}, tooDeep},
    };
    // One database serves every case and no fixture is loaded, since none of these statements
    // reads a table.
    EmbeddedTestDatabase db;
    for (const Case& c : cases) {
        // Only the first 60 characters label a failure, as the 200000-term statement alone runs to
        // about 400000.
        SCOPED_TRACE(c.sql.left(60).toStdString());
        try {
            // A case that runs must have expected rows; an empty error field confirms it was not
            // meant to be refused.
            EXPECT_EQ(db.rows(c.sql), c.rows);
            EXPECT_TRUE(c.error.isEmpty()) << "ran";
        } catch (const SqlError& e) {
            // A refusal passes only when the case expected one and the text starts with it.
            EXPECT_TRUE(!c.error.isEmpty() && e.text().startsWith(c.error)) << e.text().toStdString();
        }
    }
}

// A long chain of arithmetic (a month of daily columns added up, say) runs
// as one call that takes its steps one by one: each step keeps the rules of
// its types, and an error half way stops it with the error of that step.
TEST(TSqlTranslationLongChains, EachStepKeepsItsTypesRules)
{
    struct Case {
        QString expression;  // over HESAP's row 1: ID 1, TUTAR 80 money, N2 80 decimal(18,2), ORAN 0.1 float
        QString expected;    // the value, or "error: " and the start of the message
    };
    // 2147483000 plus ten times 100 is 2147484000, past the int limit of 2147483647, so the int
    // chain fails while the chain starting from a BIGINT gives the value. Twenty-five TUTAR of 80
    // give 2000.0000 as money, and N2 plus twenty 0.05 gives 81.00 at scale 2. Ten IDs subtracted
    // in turn give 1 minus 9, which is -8. TARIH plus twenty ones moves row 1 twenty days on. A
    // NULL anywhere makes the whole chain NULL.
    const Case cases[] = {
        {repeated(QStringLiteral("ID"), 30, QStringLiteral(" + ")), QStringLiteral("30")},
        {QStringLiteral("2147483000 + ") + repeated(QStringLiteral("100"), 10, QStringLiteral(" + ")),
         QStringLiteral("error: Arithmetic overflow error converting expression to data type int.")},
        {QStringLiteral("CAST(2147483000 AS BIGINT) + ") + repeated(QStringLiteral("100"), 10, QStringLiteral(" + ")), QStringLiteral("2147484000")},
        {repeated(QStringLiteral("TUTAR"), 25, QStringLiteral(" + ")), QStringLiteral("2000.0000")},
        {QStringLiteral("N2 + ") + repeated(QStringLiteral("0.05"), 20, QStringLiteral(" + ")), QStringLiteral("81.00")},
        {QStringLiteral("TUTAR / 3 * ") + repeated(QStringLiteral("ID"), 12, QStringLiteral(" * ")), QStringLiteral("26.6666")},
        {repeated(QStringLiteral("ORAN"), 20, QStringLiteral(" + ")), QStringLiteral("2.0000000000000004")},
        {repeated(QStringLiteral("AD"), 9, QStringLiteral(" + '-' + ")), repeated(QStringLiteral("Şule"), 9, QStringLiteral("-"))},
        {repeated(QStringLiteral("ID"), 10, QStringLiteral(" + ")) + QStringLiteral(" + NULL + ") + repeated(QStringLiteral("ID"), 10, QStringLiteral(" + ")),
         QStringLiteral("NULL")},
        {repeated(QStringLiteral("ID"), 20, QStringLiteral(" + ")) + QStringLiteral(" + TUTAR"), QStringLiteral("100.0000")},
        {QStringLiteral("ID * ") + repeated(QStringLiteral("2"), 8, QStringLiteral(" * ")) + QStringLiteral(" / 0 * 2"),
         QStringLiteral("error: Divide by zero error encountered.")},
        {repeated(QStringLiteral("ID"), 10, QStringLiteral(" + ")) + QStringLiteral(" + 'abc' + ID"),
         QStringLiteral("error: Conversion failed when converting the nvarchar value 'abc' to data type int.")},
        {repeated(QStringLiteral("ID"), 10, QStringLiteral(" - ")), QStringLiteral("-8")},
        {QStringLiteral("TARIH + ") + repeated(QStringLiteral("1"), 20, QStringLiteral(" + ")), QStringLiteral("2026-03-25 00:00:00.000")},
    };
    // The fixture is loaded once for all cases, as each only reads row 1 of HESAP.
    EmbeddedTestDatabase db;
    db.engine->execute(QString::fromUtf8(kFixture));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression.left(80).toStdString());
        // Every expression is evaluated on row 1 alone, so each result has exactly one cell.
        const QString sql = QStringLiteral("SELECT ") + c.expression + QStringLiteral(" FROM HESAP WHERE ID = 1");
        if (c.expected.startsWith(QLatin1String("error: "))) {
            // ADD_FAILURE is reached only when rows returns, and it then prints the value that
            // came back in place of the expected error.
            try {
                ADD_FAILURE() << "ran: " << db.rows(sql).toStdString();
            } catch (const SqlError& e) {
                // startsWith, so the expected text may stop short of the full message.
                EXPECT_TRUE(e.text().startsWith(c.expected.mid(7))) << e.text().toStdString();
            }
            continue;
        }
        EXPECT_EQ(db.rows(sql), c.expected);
    }
    // Values bound to parameters are left to run time, step by step.
    QVariantList ones;
    // Twelve parameters, all 1 except the sixth, which is the text 2. The chain reads that text as
    // the number 2 at run time, so the sum is 11 + 2, which is 13.
    for (int i = 0; i < 12; ++i)
        ones << (i == 5 ? QVariant(QStringLiteral("2")) : QVariant(1));
    EXPECT_EQ(db.rows(QStringLiteral("SELECT ") + repeated(QStringLiteral("?"), 12, QStringLiteral(" + ")), ones), QStringLiteral("13"));
}

// Computed result columns carry field types and scales: money divided by 3 is Currency with scale
// 4, and decimal(18,2) divided by 3 is BCD with scale 6, the six decimals the N2/3 case prints.
// AVG of an int column is Integer, GETDATE() is DateTime and ISNULL of text is String.
TEST(TSqlTranslationResultTypes, ComputedColumnsComeBackWithTheirFieldTypes)
{
    EmbeddedTestDatabase db;
    db.engine->execute(QString::fromUtf8(kFixture));
    // HESAP's two rows differ in TUTAR, so GROUP BY gives two groups of one row each, and AVG(ID)
    // can sit beside the grouped columns.
    kb::db::ExecResult r = db.engine->execute(QStringLiteral("SELECT TUTAR / 3, N2 / 3, AVG(ID), GETDATE(), ISNULL(AD, '') FROM HESAP GROUP BY TUTAR, N2, AD"));
    const auto& columns = r.cursor->columns();
    ASSERT_EQ(columns.size(), 5);
    EXPECT_EQ(columns[0].type, kb::db::FieldType::Currency);
    EXPECT_EQ(columns[0].scale, 4);
    EXPECT_EQ(columns[1].type, kb::db::FieldType::BCD);
    EXPECT_EQ(columns[1].scale, 6);
    EXPECT_EQ(columns[2].type, kb::db::FieldType::Integer);
    EXPECT_EQ(columns[3].type, kb::db::FieldType::DateTime);
    EXPECT_EQ(columns[4].type, kb::db::FieldType::String);
    ASSERT_TRUE(r.cursor->next());
    // The Currency column's value comes back as a double, not as text or a decimal type.
    EXPECT_EQ(r.cursor->value(0).typeId(), QMetaType::Double);
}

// HOST_ID() gives this process's id, compared here in its text form.
TEST(TSqlTranslationHostId, IsTheProcessId)
{
    EmbeddedTestDatabase db;
    EXPECT_EQ(db.rows(QStringLiteral("SELECT HOST_ID()")), QString::number(QCoreApplication::applicationPid()));
}

} // namespace
