/*
 * Holds the process-wide hook objects the data forms call into, each a function-local static built
 * on first use. Rights default to everything allowed with passwords accepted; translation and menu
 * do nothing; export actions show a not-available message; the design hook is empty; and the
 * script factory makes no script. Other subsystems replace members by assigning through the
 * returned references.
 */
#include "forms/FormHooks.h"

#include "session/Messages.h"

namespace kb::forms {

FormRightsHook& formRightsHook()
{
    // The lambdas follow the member order: applyFormRights gives all eight rights, the three right
    // checks pass, rightsCheckOn is false, and both password questions count as answered.
    static FormRightsHook hook{
        [](const QString&, const QString&, QMenuBar*) { return FormRights{}; },
        [](const QString&, const QString&) { return true; },
        [](const QString&, const QString&) { return true; },
        [](const QString&, const QString&) { return true; },
        [] { return false; },
        [] { return true; },
        [](const QString&) { return true; },
    };
    return hook;
}

FormTranslationHook& formTranslationHook()
{
    // openTranslationEditor starts empty, so callers must test it before calling; calling an empty
    // std::function throws.
    static FormTranslationHook hook{[](QWidget&, const QString&) {}, [](QWidget&) {}, {}};
    return hook;
}

FormMenuHook& formMenuHook()
{
    // designMenu starts empty, and callers test it before calling.
    static FormMenuHook hook{[](QWidget&, QMenuBar&) {}, {}};
    return hook;
}

FormExportHook& formExportHook()
{
    static FormExportHook hook{
        [](const grid::GridTableView&, ListExportFormat, const QString&) -> QString {
            ShowNotYetAvailable(QStringLiteral("Liste Gönder"));
            return {};
        },
        [](data::DataSet&, const QString&) { ShowNotYetAvailable(QStringLiteral("Excel")); },
        [](data::DataSet&, const QString&) { ShowNotYetAvailable(QStringLiteral("Excel")); },
        [](QWidget&, data::DataSet&, data::DataSet*, grid::GridTableView&) { ShowNotYetAvailable(QStringLiteral("Ya&zdır")); },
        [](QWidget&, data::DataSet&, data::DataSet*) { ShowNotYetAvailable(QStringLiteral("Ya&zdır")); },
        [](QWidget&, data::DataSet&, const grid::GridTableView&) { ShowNotYetAvailable(QStringLiteral("ReportClick")); },
        [](const QString&) { ShowNotYetAvailable(QStringLiteral("Rapor Tasarım")); },
    };
    return hook;
}

FormDesignHook& formDesignHook()
{
    // Default-constructed, so startDesign stays empty until another subsystem installs it.
    static FormDesignHook hook;
    return hook;
}

FormScriptFactory& formScriptFactory()
{
    static FormScriptFactory factory = [](QWidget&, const QString&) -> FormScript* { return nullptr; };
    return factory;
}

void ShowNotYetAvailable(const QString& caption)
{
    // Menu captions carry "&" accelerators, which are removed here so that "Ya&zdır" reads
    // "Yazdır" in the message.
    ShowInfo(QString(caption).remove(QLatin1Char('&')).trimmed() + QStringLiteral(" : bu işlev henüz kullanılamıyor."));
}

} // namespace kb::forms
