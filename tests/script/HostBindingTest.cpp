// Host functions and objects: what the menus register for command scripts.
#include "ScriptTestSupport.h"

#include "core/ScriptedUserInterface.h"
#include "script/HostError.h"
#include "script/HostObject.h"

#include <QHash>
#include <gtest/gtest.h>

using kb::script::BoundObject;
using kb::script::HostError;
using kb::script::ObjectRef;
using kb::script::Script;
using kb::script::ScriptError;
using kb::script::ScriptHost;
using kb::script::Value;
using kb::script::ValueList;

namespace {

// A dataset with named fields, as a site's command script sees one.
class FakeDataSet {
public:
    // Builds a new TDDSet object for the script. FieldByName upper-cases the requested name before
    // lookup, so field names match regardless of case. An unknown name throws HostError, which
    // scripts receive as an exception.
    ObjectRef object()
    {
        auto dataSet = std::make_shared<BoundObject>(QStringLiteral("TDDSet"));
        dataSet->addMethod(QStringLiteral("FieldByName"), 1, 1, [this](const ValueList& args) {
            const QString name = args[0].toStringRef().toUpper();
            if (!values.contains(name))
                throw HostError(QStringLiteral("Field '%1' not found").arg(args[0].toStringRef()));
            // A new TField is made on every FieldByName call. It keeps only the upper-cased name
            // and reads and writes through the values hash, so separate calls for the same field
            // see each other's writes.
            auto field = std::make_shared<BoundObject>(QStringLiteral("TField"));
            field->addProperty(
                QStringLiteral("Value"), [this, name] { return values.value(name); },
                [this, name](const Value& value) { values[name] = value; });
            // FieldName is given a getter only, so scripts can read it but not assign it.
            field->addProperty(QStringLiteral("FieldName"), [name] { return Value(name); });
            return Value(ObjectRef(field));
        });
        return dataSet;
    }

    // Keys must be upper-case, because FieldByName upper-cases the name before looking it up.
    QHash<QString, Value> values;
};

// TFSDM with its connection DB, whose Execute records the statements.
class HostBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DB is reached through TFSDM's DB property. Its Execute records each statement it is
        // given, and its Connected property has no setter; a later test relies on that to check
        // the read-only error.
        auto db = std::make_shared<BoundObject>(QStringLiteral("TZenvaroDB"));
        db->addMethod(QStringLiteral("Execute"), 1, 1, [this](const ValueList& args) {
            executed.append(args[0].toStringRef());
            return Value();
        });
        db->addProperty(QStringLiteral("Connected"), [] { return Value(true); });
        auto sdm = std::make_shared<BoundObject>(QStringLiteral("TFSDM"));
        sdm->addProperty(QStringLiteral("DB"), [db] { return Value(ObjectRef(db)); });
        host->setObject(QStringLiteral("TFSDM"), sdm);
        host->setObject(QStringLiteral("Rez"), reservations.object());
        // FCSR takes exactly two arguments. It records them as "text/number", so the call
        // FCSR('FODA', 1) is stored as "FODA/1".
        host->addFunction(QStringLiteral("FCSR"), 2, 2, [this](const ValueList& args) {
            opened.append(QStringLiteral("%1/%2").arg(args[0].toStringRef()).arg(args[1].toInteger()));
            return Value();
        });
        // Confirm asks whichever user interface kb::ui() returns. During these tests that is the
        // ScriptedUserInterface installed by the fixture.
        host->addFunction(QStringLiteral("Confirm"), 1, 1,
                          [](const ValueList& args) { return Value(kb::ui().confirm(args[0].toStringRef())); });
        reservations.values = {{QStringLiteral("ADI"), u"Ali"}, {QStringLiteral("ODANO"), 101}};
    }

    // Compiles with the Turkish options and runs the main block. It then returns the global R,
    // which scripts that declare R use to report a result.
    Value run(const QString& source)
    {
        Script script(source, host, script_test::turkishOptions());
        script.run();
        return script.globalValue(QStringLiteral("R"));
    }

    // Returns the ScriptError that run throws. If nothing is thrown, the test is marked failed and
    // a placeholder Runtime error is returned so the caller can still continue.
    ScriptError failure(const QString& source)
    {
        try {
            run(source);
        } catch (const ScriptError& error) {
            return error;
        }
        ADD_FAILURE() << "no error for " << source.toStdString();
        return ScriptError(ScriptError::Kind::Runtime, {}, 0, 0);
    }

    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
    FakeDataSet reservations;
    QStringList executed;
    QStringList opened;
    kb::ScriptedUserInterface prompts;
    // Members are destroyed in reverse order, so installed is torn down before the prompts it
    // refers to.
    kb::ScopedUserInterface installed{prompts};
};

TEST_F(HostBindingTest, CommandScriptsCallHostFunctionsAndMethods)
{
    // The script has no begin/end block, and lower-case fcsr still reaches FCSR. No answer has
    // been set yet, and the empty executed list shows Confirm returned False. The question is
    // still recorded.
    run(QStringLiteral("FCSR('FKULLANICI', 0);\n"
                       "if Confirm('Silinsin mi ?') then\n"
                       "  TFSDM.DB.Execute('DELETE FROM LOG WHERE TARIH < ' + QuotedStr('01.01.2020'));\n"
                       "fcsr('FODA', 1)"));
    EXPECT_EQ(opened, QStringList({QStringLiteral("FKULLANICI/0"), QStringLiteral("FODA/1")}));
    EXPECT_EQ(executed, QStringList());
    EXPECT_EQ(prompts.texts(kb::MessageKind::Question), QStringList(QStringLiteral("Silinsin mi ?")));

    // Once a True answer is set, the DELETE runs. The doubled quotes inside the literal arrive at
    // Execute as single quotes.
    prompts.answerConfirm(true);
    run(QStringLiteral("if Confirm('Silinsin mi ?') then tfsdm.db.EXECUTE('DELETE FROM LOG WHERE TARIH < ''01.01.2020''');"));
    EXPECT_EQ(executed, QStringList(QStringLiteral("DELETE FROM LOG WHERE TARIH < '01.01.2020'")));
}

TEST_F(HostBindingTest, FieldValuesAreReadAndWritten)
{
    // 'adi' finds ADI, whose value 'Ali' gets ' Veli' appended and is written back. ODANO 101 + 1
    // leaves 102 in R.
    const Value r = run(QStringLiteral("var R: Variant;\nbegin\n"
                                       "  Rez.FieldByName('ADI').Value := Rez.FieldByName('adi').Value + ' Veli';\n"
                                       "  R := Rez.FieldByName('ODANO').Value + 1;\nend."));
    EXPECT_EQ(r, Value(102));
    EXPECT_EQ(reservations.values.value(QStringLiteral("ADI")), Value(u"Ali Veli"));
}

TEST_F(HostBindingTest, HostFailuresAreScriptExceptions)
{
    EXPECT_EQ(run(QStringLiteral("var R: string;\nbegin\n  try\n    Rez.FieldByName('YOK').Value := 1;\n"
                                 "  except\n    on E: Exception do R := E.Message;\n  end;\nend.")),
              Value(u"Field 'YOK' not found"));
    // Left uncaught, the same host failure becomes a Runtime ScriptError. Its column, 7, points at
    // FieldByName rather than at Rez.
    const ScriptError error = failure(QStringLiteral("begin\n  Rez.FieldByName('YOK').Value := 1;\nend."));
    EXPECT_EQ(error.kind(), ScriptError::Kind::Runtime);
    EXPECT_EQ(error.text(), QStringLiteral("Line 2, column 7: Field 'YOK' not found"));
}

TEST_F(HostBindingTest, MisusedMembersNameTheObject)
{
    // Messages use the class name given to each BoundObject. Columns point at the failing member:
    // DBX starts at column 9, and Run or Connected after "TFSDM.DB." at column 12.
    EXPECT_EQ(failure(QStringLiteral("begin\n  TFSDM.DBX.Execute('x');\nend.")).text(),
              QStringLiteral("Line 2, column 9: TFSDM has no member 'DBX'"));
    EXPECT_EQ(failure(QStringLiteral("begin\n  TFSDM.DB.Run('x');\nend.")).text(),
              QStringLiteral("Line 2, column 12: TZenvaroDB has no method 'Run'"));
    EXPECT_EQ(failure(QStringLiteral("begin\n  TFSDM.DB.Connected := False;\nend.")).text(),
              QStringLiteral("Line 2, column 12: Property 'Connected' of TZenvaroDB is read-only"));
    EXPECT_EQ(failure(QStringLiteral("begin\n  TFSDM.DB.Execute('a', 'b');\nend.")).text(),
              QStringLiteral("Line 2, column 12: Wrong number of arguments for TZenvaroDB.Execute: 2 given"));
    // FCSR's minimum of two arguments is checked when the script compiles, giving a Compile error.
    // Too many arguments to the method Execute only fail at run time.
    const ScriptError arity = failure(QStringLiteral("begin\n  FCSR('FODA');\nend."));
    EXPECT_EQ(arity.kind(), ScriptError::Kind::Compile);
    EXPECT_EQ(arity.text(), QStringLiteral("Line 2, column 3: Not enough actual parameters for 'FCSR'"));
}

TEST_F(HostBindingTest, WithReachesMembersOfTheObject)
{
    // with brings an object's members into scope. In "with TFSDM, Rez", DB is found on TFSDM and
    // FieldByName on Rez, so executed receives 'A' and then the field value 'Ali'.
    const Value r = run(QStringLiteral("var R: Boolean;\nbegin\n"
                                       "  with TFSDM.DB do begin\n    Execute('A');\n    R := Connected;\n  end;\n"
                                       "  with TFSDM, Rez do\n    DB.Execute(FieldByName('ADI').Value);\nend."));
    EXPECT_EQ(r, Value(true));
    EXPECT_EQ(executed, QStringList({QStringLiteral("A"), QStringLiteral("Ali")}));
    EXPECT_EQ(failure(QStringLiteral("begin\n  with TFSDM do\n    Nothing;\nend.")).text(),
              QStringLiteral("Line 3, column 5: Unknown identifier 'Nothing'"));
}

TEST_F(HostBindingTest, ObjectsSetLaterReachCompiledScripts)
{
    // Objects are looked up when the script runs, not when it compiles. A nil TFMain fails while
    // reading Caption, and the same compiled script sees the object set afterwards.
    host->setObject(QStringLiteral("TFMain"), nullptr);
    Script script(QStringLiteral("function Caption: Variant; begin Result := TFMain.Caption; end;"), host);
    try {
        script.call(QStringLiteral("Caption"));
        ADD_FAILURE() << "a missing main window was used";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Object reference is nil (reading 'Caption')"));
    }
    auto main = std::make_shared<BoundObject>(QStringLiteral("TFMain"));
    main->addProperty(QStringLiteral("Caption"), [] { return Value(u"Zenvaro Kapı Kart Bas"); });
    host->setObject(QStringLiteral("TFMain"), main);
    EXPECT_EQ(script.call(QStringLiteral("Caption")), Value(u"Zenvaro Kapı Kart Bas"));
}

TEST_F(HostBindingTest, ChildHostsSeeTheirParentsNames)
{
    // A child host looks up its own names first and then its parent's. FormName and FCSR come from
    // formHost, while Rez comes from the parent; the empty opened list shows the parent's FCSR was
    // not called.
    auto formHost = std::make_shared<ScriptHost>(host);
    formHost->setValue(QStringLiteral("FormName"), Value(u"FMain"));
    formHost->addFunction(QStringLiteral("FCSR"), 2, 2, [](const ValueList&) { return Value(u"form's own"); });
    Script script(QStringLiteral("var R: Variant;\nbegin\n  R := FormName + ' ' + Rez.FieldByName('ADI').Value + ' ' + "
                                 "FCSR('X', 1);\nend."),
                  formHost);
    script.run();
    EXPECT_EQ(script.globalValue(QStringLiteral("R")), Value(u"FMain Ali form's own"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HostBindingTest, ShowMessageSpeaksThroughTheUserInterface)
{
    // A non-text argument is shown as its text, so 12 appears as "12". Both messages are recorded
    // under the Plain kind.
    run(QStringLiteral("ShowMessage('Kart yazıldı'); ShowMessage(12)"));
    EXPECT_EQ(prompts.texts(kb::MessageKind::Plain), QStringList({QStringLiteral("Kart yazıldı"), QStringLiteral("12")}));
}

} // namespace
