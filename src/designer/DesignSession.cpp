/*
 * Runs one form's design mode. A session, parented to the designer, creates the overlay surface
 * over the designed root, the tool, inspector and script windows, and collects the controls the
 * surface reports as changed or deleted. A file-local pointer holds the single active session, and
 * starting design on another form first asks that session whether it may finish. Saving packs the
 * collected state into DesignChanges for SaveDesign and resets the baseline that hasChanges
 * compares against only when the save succeeds. A close of the form passes through the event
 * filter, and the destructor hands the script window's text back to the designer.
 */
#include "designer/DesignSession.h"

#include "designer/DesignClasses.h"
#include "designer/DesignDataSources.h"
#include "designer/DesignSaving.h"
#include "designer/DesignSurface.h"
#include "designer/LayoutReplay.h"
#include "designer/ScriptWritingGuard.h"
#include "designer/TFDebugForm.h"
#include "designer/TFFieldList.h"
#include "designer/TFFieldProperty.h"
#include "designer/TFObjectInspector.h"
#include "designer/TFToolForm.h"
#include "designer/TZenvaroDesigner.h"

#include "core/UserInterface.h"
#include "data/TZenvaroDB.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "forms/FormDesignCommands.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QWidget>

namespace kb::designer {
namespace {

QPointer<DesignSession>& activeSession()
{
    // Being a QPointer, it reads null once the session is destroyed by any route, so active()
    // never returns a dangling session.
    static QPointer<DesignSession> session;
    return session;
}

} // namespace

DesignSession* DesignSession::active() { return activeSession(); }

DesignSession::DesignSession(TZenvaroDesigner& designer, bool show)
    : QObject(&designer), designer_(&designer), form_(designer.form())
{
    // StartDesign deletes any previous session before this constructor runs.
    activeSession() = this;
    // The editable events and the saved baseline start equal, as do the script window text and
    // savedScript_, so hasChanges is false until something is edited.
    scriptEvents = savedEvents_ = designer.scriptEvents();
    savedScript_ = designer.source();
    QWidget& root = designer.Root ? *designer.Root : form_;
    surface_ = new DesignSurface(form_, root);
    // When Connection is not a TZenvaroDB the cast gives null, and that null is what dropField
    // later passes to ApplyDataSettings.
    surface_->connection = qobject_cast<data::TZenvaroDB*>(designer.Connection);
    connect(surface_, &DesignSurface::controlsChanged, this, &DesignSession::markChanged);
    // Names accumulate across deletions until a successful save clears them; duplicates are not
    // filtered here.
    connect(surface_, &DesignSurface::controlsDeleted, this, [this](const QStringList& names) { deleted_ << names; });
    connect(surface_, &DesignSurface::fieldDropped, this, &DesignSession::dropField);

    toolForm_ = new TFToolForm(*this, &form_);
    inspector_ = new TFObjectInspector(*this, &form_);
    // The script window debugs the form's own script: a run loads it into the form.
    scriptWindow_ = new TFDebugForm(designer, &form_);
    scriptWindow_->setScriptText(designer.source());
    if (show) {
        toolForm_->show();
        inspector_->show();
    }
    // This filter is what turns closing the designed form into the save question in eventFilter.
    form_.installEventFilter(this);
    surface_->setFocus();
}

DesignSession::~DesignSession()
{
    if (activeSession() == this)
        activeSession() = nullptr;
    form_.removeEventFilter(this);
    // The text is read before the script window is deleted; afterwards the QPointer would be null
    // and the last saved script would be used instead of the edited one.
    const QString script = scriptWindow_ ? scriptWindow_->scriptText() : savedScript_;
    delete surface_;
    delete fieldList_;
    delete inspector_;
    delete scriptWindow_;
    if (toolForm_)
        toolForm_->deleteLater();
    // designer_ is a QPointer, so when the designer is already gone no script is loaded back.
    if (designer_)
        designer_->LoadScript(script, scriptEvents);
}

TZenvaroDesigner* DesignSession::designer() const { return designer_; }
DesignSurface& DesignSession::surface() const { return *surface_; }
TFToolForm& DesignSession::toolForm() const { return *toolForm_; }
TFObjectInspector& DesignSession::inspector() const { return *inspector_; }
TFDebugForm& DesignSession::scriptWindow() const { return *scriptWindow_; }

TFFieldList& DesignSession::fieldList()
{
    // Creating the field list on first use also happens from dropField, which reads its caption
    // setting.
    if (!fieldList_)
        fieldList_ = new TFFieldList(form_, &form_);
    return *fieldList_;
}

// A changed control counts only while it still exists. For example, two destroyed controls in
// changed_, nothing in deleted_ and unchanged script and events give false.
bool DesignSession::hasChanges() const
{
    bool controls = !deleted_.isEmpty();
    for (const QPointer<QWidget>& control : changed_)
        controls = controls || control;
    return controls || (scriptWindow_ && scriptWindow_->scriptText() != savedScript_) || scriptEvents != savedEvents_;
}

void DesignSession::markChanged(const QList<QWidget*>& controls)
{
    // Null pointers, the root (the surface's parent), anything named "Panel3" and controls already
    // listed are skipped, so each control appears once, in the order it was first changed.
    for (QWidget* control : controls) {
        // The designed area itself is never a row.
        if (control && control != surface_->parentWidget() && control->objectName() != QLatin1String("Panel3")
            && !changed_.contains(control))
            changed_.append(control);
    }
}

bool DesignSession::save()
{
    auto* connection = designer_ ? qobject_cast<data::TZenvaroDB*>(designer_->Connection) : nullptr;
    // Without a suitable connection nothing is written, and all pending changes stay for a later
    // try.
    if (!connection) {
        ui().showError(QStringLiteral("Connection not defined"));
        return false;
    }
    DesignChanges changes;
    changes.formName = form_.objectName();
    changes.form = &form_;
    changes.root = surface_ ? surface_->parentWidget() : nullptr;
    changes.changed = changed_;
    changes.deletedNames = deleted_;
    changes.script = scriptWindow_ ? scriptWindow_->scriptText() : savedScript_;
    changes.scriptEvents = scriptEvents;
    changes.maximised = form_.isMaximized();
    changes.size = form_.size();
    try {
        SaveDesign(*connection, changes);
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
        return false;
    }
    // These are reset only after SaveDesign returned, so a failed save leaves every change
    // pending.
    changed_.clear();
    deleted_.clear();
    savedScript_ = changes.script;
    savedEvents_ = scriptEvents;
    return true;
}

bool DesignSession::mayFinish()
{
    if (!hasChanges())
        return true;
    switch (ui().askYesNoCancel(QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz ?"))) {
    // Yes returns save's result, so a failed save keeps design mode just as Cancel does.
    case YesNoCancel::Yes: return save();
    case YesNoCancel::No: return true;
    case YesNoCancel::Cancel: break;
    }
    return false;
}

void DesignSession::dropField(const QString& sourceName, const QString& fieldName, const QPoint& at, bool askProperties)
{
    auto* source = form_.findChild<data::DataSource*>(sourceName);
    const data::Field* field = source && source->dataSet() ? source->dataSet()->findField(fieldName) : nullptr;
    // An unknown source, a source without a dataset or an unknown field ends the drop silently.
    if (!field)
        return;
    QString className = FieldEditorClass(int(field->dataType()));
    bool caption = fieldList().makeCaptions();
    if (askProperties) {
        const std::optional<TFFieldProperty::Choice> choice = TFFieldProperty::choose(className, caption, &form_);
        // Cancelling the dialog creates nothing.
        if (!choice)
            return;
        className = choice->className;
        caption = choice->caption;
    }
    // An empty class means no editor for this field type.
    if (className.isEmpty())
        return;
    const QString label = field->displayLabel();
    // With a caption, the editor starts 90 pixels right of the drop point, which leaves room for
    // the 85-wide label placed at the point itself. A drop at (10, 40) puts the label at (10, 40)
    // and the editor at (100, 40). The empty size makes the surface use the class's default size.
    const QPoint editorAt = caption ? at + QPoint(90, 0) : at;
    QWidget* editor = surface_->createControl(className, QRect(editorAt, QSize()));
    if (!editor)
        return;
    LayoutRow row;
    row.className = className;
    row.dataSourceName = sourceName;
    row.fieldName = fieldName;
    try {
        ApplyDataSettings(form_, *editor, row, surface_->connection);
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
    if (caption) {
        if (auto* text = qobject_cast<QLabel*>(surface_->createControl(QStringLiteral("TcxLabel"), QRect(at, QSize(85, 21)))))
            text->setText(label + QStringLiteral(" :"));
        // createControl selects what it made last, the label, so the editor is selected again.
        surface_->select(editor);
    }
}

bool DesignSession::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the designed form ends design mode, with its question.
    if (watched == &form_ && event->type() == QEvent::Close) {
        if (!mayFinish()) {
            event->ignore();
            // Ignoring the event and returning true keeps the form open.
            return true;
        }
        // The session is deleted once control returns to the event loop, not while the close is
        // being handled.
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

void TZenvaroDesigner::StartDesign(bool show)
{
    if (!Root)
        Root = &form_;
    if (!Connection && FSDM)
        Connection = &FSDM->DB;
    if (DesignSession* current = DesignSession::active()) {
        if (current->designer() == this) {
            // Starting design again on the same form only brings the tool window forward.
            current->toolForm().raise();
            return;
        }
        // The tool window is one for the program: the other form's design ends first.
        if (!current->mayFinish())
            return;
        // The destructor loads that form's script back into its designer and clears the active
        // pointer.
        delete current;
    }
    new DesignSession(*this, show);
}

bool StartFormDesign(QWidget& form, QWidget* root, bool formDesignFlag)
{
    if (!forms::FormDesignAllowed(formDesignFlag))
        return false;
    if (!ScriptWritingAllowed())
        return false;
    // A designer that is a direct child of the form is reused, so repeated starts do not stack
    // designers.
    auto* designer = form.findChild<TZenvaroDesigner*>(QString(), Qt::FindDirectChildrenOnly);
    if (!designer)
        designer = new TZenvaroDesigner(form);
    if (root)
        designer->Root = root;
    designer->StartDesign(true);
    // False also when another form's session refused to finish; true when this form was already in
    // design mode.
    return DesignSession::active() && DesignSession::active()->designer() == designer;
}

} // namespace kb::designer
