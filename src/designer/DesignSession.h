#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

namespace kb::designer {

class DesignSurface;
class TFDebugForm;
class TFFieldList;
class TFObjectInspector;
class TFToolForm;
class TZenvaroDesigner;

// One form in design mode: the surface over its root, the tool window, the
// inspector, the script window and (on demand) the field list, the controls
// changed and deleted since the last save. It lasts until the tool window
// closes; only one exists at a time.
class DesignSession : public QObject {
    Q_OBJECT

public:
    // The form in design mode now; null when none is.
    static DesignSession* active();

    DesignSession(TZenvaroDesigner& designer, bool show);
    // Design mode ends: the surface goes, the script window's text becomes the
    // engine's source, the windows close, the field list is freed.
    ~DesignSession() override;

    // Null once the designed form is going.
    TZenvaroDesigner* designer() const;
    QWidget& form() const { return form_; }
    DesignSurface& surface() const;
    TFToolForm& toolForm() const;
    TFObjectInspector& inspector() const;
    TFDebugForm& scriptWindow() const;
    // Made when first asked for.
    TFFieldList& fieldList();

    // The event lines saved with the script (SCRIPTEVENTS).
    QString scriptEvents;

    bool hasChanges() const;
    const QList<QPointer<QWidget>>& changedControls() const { return changed_; }
    const QStringList& deletedNames() const { return deleted_; }
    void markChanged(const QList<QWidget*>& controls);
    // A renamed control's row under its old name goes at the next save.
    void forgetRow(const QString& name) { deleted_ << name; }

    // "Save to file": writes the design; shows the error and returns false when it fails.
    bool save();
    // Whether design mode may end: with changes, asks whether to save them
    // (yes saves, no drops them, cancel keeps design mode: false).
    bool mayFinish();

    // A field dropped from the field list at a point of the surface: an
    // editor for its type (with Ctrl the "Kontrol Özellikleri" dialog
    // chooses), and a caption label when asked.
    void dropField(const QString& sourceName, const QString& fieldName, const QPoint& at, bool askProperties);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TZenvaroDesigner> designer_;
    QWidget& form_;
    QPointer<DesignSurface> surface_;
    QPointer<TFToolForm> toolForm_;
    QPointer<TFObjectInspector> inspector_;
    QPointer<TFDebugForm> scriptWindow_;
    QPointer<TFFieldList> fieldList_;
    QList<QPointer<QWidget>> changed_;
    QStringList deleted_;
    QString savedScript_;
    QString savedEvents_;
};

// The way every path (the standard form's "Form Tasarımı Aktif", a simple
// dialog's hidden button) switches a form into design mode: the parameter
// "Tasarim" / "Form Tasarimi Aktif" ("0" raises "Konfigürasyon Tablosunda Form
// Tasarimi Aktif Değil"), the form's own flag when it has one ("Bu Form İçin
// Tasarim Aktif Değil !"), then, since design mode writes scripts and adds
// columns, rights level 7 or the system password. False when refused.
bool StartFormDesign(QWidget& form, QWidget* root, bool formDesignFlag = true);

} // namespace kb::designer
