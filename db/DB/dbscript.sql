-- Creates a new hotel database for the key-card station. The program runs
-- the whole script on the master database (a failure in the first batches is
-- shown in a message box); the second batch moves the connection to the new
-- database. It fills in the placeholders below (the database's name and the
-- folder of its data files) in every line, so no other text may spell them.
CREATE DATABASE [OTELADI]
	ON (NAME = N'OTELADI_Data', FILENAME = N'DATADIR\OTELADI_Data.MDF', SIZE = 20, FILEGROWTH = 10%)
	LOG ON (NAME = N'OTELADI_Log', FILENAME = N'DATADIR\OTELADI_Log.LDF', SIZE = 5, FILEGROWTH = 10%)
	COLLATE Turkish_CI_AS
GO
USE [OTELADI]
GO

-- Every batch, the last one included, ends with a line beginning with GO.
--
-- Left out on purpose, because the program creates them itself at start or
-- when the card station opens: ERISIM, FORMLAR, FORMDETAY, TDMENU, TDCONNSTR,
-- KAPIKILITODALAR, ANAHTARLOG, ANAHTAR, the views LOGLISTESI and VWFO_REZKISI,
-- the hotel-name column of OTEL, and the sentence store, which lives in a
-- setup database of its own.

-- ---------------------------------------------------------------------------
-- Framework tables
-- ---------------------------------------------------------------------------

-- Parameter store: one row per program, section and key. Writes delete and
-- re-insert, so the row id comes from the database.
CREATE TABLE [dbo].[CONFIG] (
	[CONFIGID] [int] IDENTITY (1, 1) NOT NULL ,
	[PROGNAME] [nvarchar] (50) NULL ,
	[SECTIONSTR] [nvarchar] (200) NULL ,
	[KEYNAME] [nvarchar] (200) NULL ,
	[VALUESTR] [nvarchar] (200) NULL ,
	CONSTRAINT [PK_CONFIG] PRIMARY KEY CLUSTERED ([CONFIGID]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Every parameter read looks a row up by section and key.
CREATE INDEX [IX_CONFIG_SECTIONSTR] ON [dbo].[CONFIG]([SECTIONSTR], [KEYNAME]) ON [PRIMARY]
GO

-- Audit log. SAAT holds the time as the writer formats it (a text); USER and
-- TABLE are reserved words and always written in brackets. TABLE and KAYITNO
-- are wider than the insert audit writes, because the delete audit writes the
-- full table name and the full text of the record's first field.
CREATE TABLE [dbo].[LOG] (
	[LOGID] [int] IDENTITY (1, 1) NOT NULL ,
	[TARIH] [datetime] NULL ,
	[SAAT] [nvarchar] (15) NULL ,
	[USER] [nvarchar] (15) NULL ,
	[ISLEM] [nvarchar] (25) NULL ,
	[TABLE] [nvarchar] (50) NULL ,
	[KAYITNO] [nvarchar] (100) NULL ,
	[DEGISIKLIK] [nvarchar] (100) NULL ,
	[ICERIK1] [ntext] NULL ,
	CONSTRAINT [PK_LOG] PRIMARY KEY CLUSTERED ([LOGID]) ON [PRIMARY]
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
GO

-- Record-number counters: SIRANO is the next free number of the counter.
CREATE TABLE [dbo].[SAYACLAR] (
	[TABLENAME] [char] (50) NOT NULL ,
	[SIRANO] [int] NULL ,
	CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED ([TABLENAME]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Program (business) date: a single row, advanced by the night audit.
CREATE TABLE [dbo].[PTARIH] (
	[TARIH] [datetime] NULL
) ON [PRIMARY]
GO

-- Users and rights groups (YGRUBU = 1). USERID is numbered by the database;
-- the module flags ONBURO .. KVRGIRISIZNI belong to sister programs.
CREATE TABLE [dbo].[USER] (
	[USERID] [int] IDENTITY (1, 1) NOT NULL ,
	[KODU] [nvarchar] (15) NULL ,
	[ADI] [nvarchar] (30) NULL ,
	[GOREVI] [nvarchar] (15) NULL ,
	[DEPT] [nvarchar] (15) NULL ,
	[SIFRESI] [nvarchar] (15) NULL ,
	[YETKISI] [smallint] NULL ,
	[DIL] [nvarchar] (15) NULL ,
	[GRUBU] [nvarchar] (15) NULL ,
	[SKODU] [nvarchar] (10) NULL ,
	[SUBEID] [int] NULL ,
	[DEPOID] [int] NULL ,
	[YGRUBU] [bit] NULL ,
	[ONBURO] [smallint] NULL ,
	[STOK] [smallint] NULL ,
	[SANTRAL] [smallint] NULL ,
	[POS] [smallint] NULL ,
	[WINTOM] [smallint] NULL ,
	[MUHASEBE] [smallint] NULL ,
	[PERSONEL] [smallint] NULL ,
	[KVR] [smallint] NULL ,
	[RAPORLAR] [smallint] NULL ,
	[SATINALMA] [smallint] NULL ,
	[TICSET] [smallint] NULL ,
	[TORVEL] [smallint] NULL ,
	[KVRGIRISIZNI] [smallint] NULL ,
	CONSTRAINT [PK_USER] PRIMARY KEY CLUSTERED ([USERID]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Rights of a group (or of a user without a group) on one form; FORM is the
-- form's caption, or the caption followed by " Menu" for the form's menu.
CREATE TABLE [dbo].[USERD] (
	[USERDID] [int] IDENTITY (1, 1) NOT NULL ,
	[USERID] [int] NULL ,
	[KODU] [nvarchar] (15) NULL ,
	[FGRUBU] [nvarchar] (15) NULL ,
	[FORM] [nvarchar] (50) NULL ,
	[LISTE] [bit] NULL ,
	[EKLE] [bit] NULL ,
	[YENILE] [bit] NULL ,
	[SIL] [bit] NULL ,
	[SEC] [bit] NULL ,
	[COGALT] [bit] NULL ,
	[YAZDIR] [bit] NULL ,
	[RAPOR] [bit] NULL ,
	[DETAY] [bit] NULL ,
	CONSTRAINT [PK_USERD] PRIMARY KEY CLUSTERED ([USERDID]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Every rights check reads the rows of one group.
CREATE INDEX [IX_USERD_KODU] ON [dbo].[USERD]([KODU]) ON [PRIMARY]
GO

-- The hotel itself: one row, whose OTEL column is the hotel's name in report
-- headers. The program adds the hotel-name column (named like the database
-- placeholder) when it first starts, with the other columns it checks.
CREATE TABLE [dbo].[OTEL] (
	[OTEL] [nvarchar] (50) NOT NULL ,
	[ODASAYI] [int] NULL ,
	[KISISAYI] [int] NULL ,
	[UNVAN] [nvarchar] (250) NULL ,
	[ADRES] [nvarchar] (250) NULL ,
	[VD] [nvarchar] (30) NULL ,
	[VDNO] [nvarchar] (15) NULL ,
	[YETKILI] [nvarchar] (20) NULL ,
	[TEL] [nvarchar] (20) NULL ,
	[FAX] [nvarchar] (50) NULL ,
	[CEP] [nvarchar] (20) NULL ,
	CONSTRAINT [PK_OTEL] PRIMARY KEY CLUSTERED ([OTEL]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Currencies. The program adds the local currency (KODU "TL", ADI
-- "TURK LIRASI") at start when it is missing.
CREATE TABLE [dbo].[DOVIZ] (
	[KODU] [nvarchar] (5) NOT NULL ,
	[ADI] [nvarchar] (30) NULL ,
	CONSTRAINT [PK_DOVIZ] PRIMARY KEY CLUSTERED ([KODU]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Exchange rates: one row per day and currency. The program reads the column
-- named by the rate kind (KUR1 .. KUR4; "KUR3" unless the parameter
-- "Standart Kur Tipi" says otherwise); float, as rates are not money.
CREATE TABLE [dbo].[DOVIZISL] (
	[TARIH] [datetime] NOT NULL ,
	[KODU] [nvarchar] (5) NOT NULL ,
	[KUR1] [float] NULL ,
	[KUR2] [float] NULL ,
	[KUR3] [float] NULL ,
	[KUR4] [float] NULL ,
	CONSTRAINT [PK_DOVIZISL] PRIMARY KEY CLUSTERED ([TARIH], [KODU]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Branches. The connection strings of a branch's other databases are read by
-- the enterprise functions of sister programs.
CREATE TABLE [dbo].[SUBELER] (
	[SUBEID] [int] NOT NULL ,
	[SUBEKODU] [nvarchar] (10) NULL ,
	[SUBEADI] [nvarchar] (50) NULL ,
	[HOTELCONNSTR] [nvarchar] (250) NULL ,
	[PERSONELCONNSTR] [nvarchar] (250) NULL ,
	[KVRCONNSTR] [nvarchar] (250) NULL ,
	CONSTRAINT [PK_SUBELER] PRIMARY KEY CLUSTERED ([SUBEID]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Stores, offered as a user's default store (USER.DEPOID) and limited to the
-- user's branches.
CREATE TABLE [dbo].[DEPO] (
	[DEPOID] [int] NOT NULL ,
	[DEPOADI] [nvarchar] (50) NULL ,
	[SUBEID] [int] NULL ,
	CONSTRAINT [PK_DEPO] PRIMARY KEY CLUSTERED ([DEPOID]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Messages between users: ALAN is the receiving user's code; the login counts
-- the rows not yet read (OKUNDU = 0).
CREATE TABLE [dbo].[MESAJ] (
	[MESAJID] [int] NOT NULL ,
	[GONDEREN] [nvarchar] (15) NULL ,
	[ALAN] [nvarchar] (15) NULL ,
	[TARIH] [datetime] NULL ,
	[METIN] [ntext] NULL ,
	[OKUNDU] [bit] NULL ,
	CONSTRAINT [PK_MESAJ] PRIMARY KEY CLUSTERED ([MESAJID]) ON [PRIMARY]
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
GO

-- Customer accounts; the address book imports contacts from them.
CREATE TABLE [dbo].[CARI] (
	[CARIID] [int] NOT NULL ,
	[KODU] [nvarchar] (20) NULL ,
	[UNVANI] [nvarchar] (100) NULL ,
	[ADRES1] [nvarchar] (100) NULL ,
	[ADRES2] [nvarchar] (100) NULL ,
	[EMAIL] [nvarchar] (100) NULL ,
	[GSM] [nvarchar] (20) NULL ,
	[FAX] [nvarchar] (20) NULL ,
	[TEL1] [nvarchar] (20) NULL ,
	[TEL2] [nvarchar] (20) NULL ,
	[GRUBU] [nvarchar] (20) NULL ,
	[STATUSU] [nvarchar] (20) NULL ,
	CONSTRAINT [PK_CARI] PRIMARY KEY CLUSTERED ([CARIID]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Address book. COUNTER is numbered by the database: the import from CARI
-- inserts rows without it. The columns that receive CARI's values are at
-- least as wide as their sources. NOT is a reserved word.
CREATE TABLE [dbo].[REHBER] (
	[COUNTER] [int] IDENTITY (1, 1) NOT NULL ,
	[ADISOYADI] [nvarchar] (100) NULL ,
	[CINSIYETI] [nvarchar] (10) NULL ,
	[GOREVI] [nvarchar] (50) NULL ,
	[FIRMA] [nvarchar] (100) NULL ,
	[ISADRES] [nvarchar] (100) NULL ,
	[ISADRES2] [nvarchar] (100) NULL ,
	[ISADRES3] [nvarchar] (100) NULL ,
	[ISPKODU] [nvarchar] (10) NULL ,
	[ISTEL] [nvarchar] (20) NULL ,
	[ISTEL2] [nvarchar] (20) NULL ,
	[ISTEL3] [nvarchar] (20) NULL ,
	[ISFAXNO] [nvarchar] (20) NULL ,
	[CEPTEL] [nvarchar] (20) NULL ,
	[ARACTEL] [nvarchar] (20) NULL ,
	[EMAIL] [nvarchar] (100) NULL ,
	[WEB] [nvarchar] (100) NULL ,
	[VD] [nvarchar] (30) NULL ,
	[VDNO] [nvarchar] (15) NULL ,
	[EVADRES] [nvarchar] (100) NULL ,
	[EVADRES2] [nvarchar] (100) NULL ,
	[EVADRES3] [nvarchar] (100) NULL ,
	[EVPKODU] [nvarchar] (10) NULL ,
	[EVTEL] [nvarchar] (20) NULL ,
	[EVFAX] [nvarchar] (20) NULL ,
	[BABAADI] [nvarchar] (30) NULL ,
	[DTARIHI] [datetime] NULL ,
	[DYERI] [nvarchar] (30) NULL ,
	[GRUBU] [nvarchar] (20) NULL ,
	[YAZISMA] [nvarchar] (10) NULL ,
	[NOT] [nvarchar] (255) NULL ,
	[NOTLAR] [ntext] NULL ,
	[OzelKod1] [nvarchar] (20) NULL ,
	[OzelKod2] [nvarchar] (20) NULL ,
	CONSTRAINT [PK_REHBER] PRIMARY KEY CLUSTERED ([COUNTER]) ON [PRIMARY]
) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]
GO

-- ---------------------------------------------------------------------------
-- Hotel tables. The hotel management system owns them and numbers their keys;
-- the card station reads them and writes only REZKISI.MKARTNO.
-- ---------------------------------------------------------------------------

-- Agencies. Every reservation names one (direct guests a house agency): the
-- guest view joins them without an outer join.
CREATE TABLE [dbo].[ACENTA] (
	[ACENTAID] [int] NOT NULL ,
	[KODU] [nvarchar] (15) NULL ,
	[ADI] [nvarchar] (50) NULL ,
	[TEL] [nvarchar] (20) NULL ,
	CONSTRAINT [PK_ACENTA] PRIMARY KEY CLUSTERED ([ACENTAID]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Rooms. ODANO is as wide as the station's lock table, which copies it;
-- a suite's number ends in "S" (105S).
CREATE TABLE [dbo].[ODALAR] (
	[ODANO] [nvarchar] (10) NOT NULL ,
	[KAT] [int] NULL ,
	[TIPI] [nvarchar] (10) NULL ,
	[YATAK] [int] NULL ,
	CONSTRAINT [PK_ODALAR] PRIMARY KEY CLUSTERED ([ODANO]) ON [PRIMARY]
) ON [PRIMARY]
GO

-- Reservations. DURUM: "R" expected, "I" in house. ODA is the number of rooms
-- the reservation holds; a reservation sharing another's room has ODA 0 and
-- the other's KNO in SHARENO. CISAATI and COSAATI carry only a time of day.
-- ANAHTAR is the number of keys handed out.
CREATE TABLE [dbo].[RES] (
	[KNO] [int] NOT NULL ,
	[DURUM] [nvarchar] (1) NULL ,
	[ACENTAID] [int] NULL ,
	[ODANO] [nvarchar] (15) NULL ,
	[ODA] [int] NULL ,
	[SHARENO] [int] NULL ,
	[KISI] [int] NULL ,
	[CITARIHI] [datetime] NULL ,
	[COUTTARIHI] [datetime] NULL ,
	[CISAATI] [datetime] NULL ,
	[COSAATI] [datetime] NULL ,
	[ANAHTAR] [int] NULL ,
	CONSTRAINT [PK_RES] PRIMARY KEY CLUSTERED ([KNO]) ON [PRIMARY]
) ON [PRIMARY]
GO

CREATE INDEX [IX_RES_DURUM] ON [dbo].[RES]([DURUM], [ODANO]) ON [PRIMARY]
GO

-- Guests of a reservation: SIRA numbers them 1..n within the reservation (KNO),
-- MID is the guest's id in the guest register. CI and CO are set when the
-- guest has arrived and left. KLIMITI is the guest's credit limit at the
-- points of sale, MKARTNO the card number used there.
CREATE TABLE [dbo].[REZKISI] (
	[REZKISIID] [int] NOT NULL ,
	[KNO] [int] NOT NULL ,
	[SIRA] [int] NULL ,
	[MID] [int] NULL ,
	[AD] [nvarchar] (40) NULL ,
	[SOYAD] [nvarchar] (40) NULL ,
	[KLIMITI] [money] NULL ,
	[MKARTNO] [nvarchar] (25) NULL ,
	[CI] [bit] NULL ,
	[CO] [bit] NULL ,
	CONSTRAINT [PK_REZKISI] PRIMARY KEY CLUSTERED ([REZKISIID]) ON [PRIMARY]
) ON [PRIMARY]
GO

CREATE INDEX [IX_REZKISI_KNO] ON [dbo].[REZKISI]([KNO], [SIRA]) ON [PRIMARY]
GO

-- Folio lines: FOLYONO is the reservation (RES.KNO), KISINO the guest's SIRA
-- written as text, as the guest view compares it.
CREATE TABLE [dbo].[FOLYOISL] (
	[FOLYOISLID] [int] NOT NULL ,
	[FOLYONO] [int] NOT NULL ,
	[KISINO] [nvarchar] (10) NULL ,
	[TARIH] [datetime] NULL ,
	[ACIKLAMA] [nvarchar] (50) NULL ,
	[BORC] [money] NULL ,
	[ALACAK] [money] NULL ,
	CONSTRAINT [PK_FOLYOISL] PRIMARY KEY CLUSTERED ([FOLYOISLID]) ON [PRIMARY]
) ON [PRIMARY]
GO

CREATE INDEX [IX_FOLYOISL_FOLYONO] ON [dbo].[FOLYOISL]([FOLYONO], [KISINO]) ON [PRIMARY]
GO
