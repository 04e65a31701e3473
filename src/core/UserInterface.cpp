#include "core/UserInterface.h"

namespace kb {
namespace {

// Answers every question with its safe "no" and shows nothing: in force before a
// real implementation is installed, so no routine ever meets a null seam.
class SilentUserInterface final : public UserInterface {
public:
    void showMessage(const QString&) override {}
    void showInfo(const QString&) override {}
    bool confirm(const QString&) override { return false; }
    void showWarning(const QString&) override {}
    void showError(const QString&) override {}
    YesNoCancel askYesNoCancel(const QString&) override { return YesNoCancel::Cancel; }
    std::optional<QString> askText(const QString&, const QString&, const QString&, bool) override
    {
        return std::nullopt;
    }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    bool openWithAssociatedProgram(const QString&) override { return false; }
    void setBusy(bool) override {}
};

SilentUserInterface silent;
UserInterface* current = &silent;

} // namespace

UserInterface& ui() { return *current; }

void setUserInterface(UserInterface* implementation)
{
    current = implementation ? implementation : &silent;
}

ScopedUserInterface::ScopedUserInterface(UserInterface& implementation) : previous_(current)
{
    current = &implementation;
}

ScopedUserInterface::~ScopedUserInterface() { current = previous_; }

} // namespace kb
