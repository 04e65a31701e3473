/*
 * Routes a double-click on any label of a form to either renaming or translating it.
 * InstallLabelDoubleClick puts one filter, owned by the form, on the labels that exist at that
 * moment. The filter swallows their double-clicks and calls LabelDoubleClicked, which checks the
 * session and then picks translation or renaming from the language and a setting.
 */
#include "i18n/LabelDoubleClick.h"

#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "i18n/LabelEntries.h"
#include "i18n/OnlineTranslation.h"
#include "i18n/SentenceStore.h"
#include "session/TFSDM.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace kb {
namespace {

class LabelDoubleClickFilter final : public QObject {
public:
    // The form is the filter's parent, so the filter is deleted with the form.
    explicit LabelDoubleClickFilter(QWidget* form) : QObject(form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && form_)
            if (auto* label = qobject_cast<QLabel*>(watched)) {
                LabelDoubleClicked(form_, label);
                // Returning true keeps the double-click from reaching the label.
                return true;
            }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> form_;
};

bool entersTranslation()
{
    const QString language = FSDM->LanguageCode;
    // Turkish always renames, whatever the setting says.
    if (language.compare(QLatin1String("tr"), Qt::CaseInsensitive) == 0)
        return false;
    return GetParam(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"),
                    QStringLiteral("1"))
        == QLatin1String("1");
}

void renameLabel(QWidget* form, QLabel* label)
{
    const QString caption = label->text();
    const std::optional<QString> answer =
        ui().askText(TranslateSentence(QStringLiteral("Yeni Etiket")), caption, caption, false);
    // A cancelled dialog or an empty name leaves the label as it is.
    if (!answer || answer->isEmpty())
        return;
    label->setText(*answer);
    StoreLabelCaption(form->objectName(), label->objectName(), *answer);
}

void enterTranslation(QWidget* form, QLabel* label)
{
    const QString caption = label->text();
    QString suggestion = TranslateOnline(caption, FSDM->LanguageCode);
    // With the service off or giving nothing, the dialog starts from the caption itself.
    if (suggestion.isEmpty())
        suggestion = caption;
    const std::optional<QString> answer =
        ui().askText(FSDM->LanguageCode + QStringLiteral(" Translation"), caption, suggestion, false);
    if (!answer || *answer == caption)
        return;
    // The label shows the translation only once it has been stored.
    if (StoreLabelTranslation(form->objectName(), label->objectName(), caption, *answer))
        label->setText(*answer);
}

} // namespace

void InstallLabelDoubleClick(QWidget* form)
{
    auto* filter = new LabelDoubleClickFilter(form);
    // Only labels already built get the filter; labels added later do not react.
    for (QLabel* label : form->findChildren<QLabel*>())
        label->installEventFilter(filter);
}

void LabelDoubleClicked(QWidget* form, QLabel* label)
{
    if (!FSDM)
        return;
    if (entersTranslation())
        enterTranslation(form, label);
    else
        renameLabel(form, label);
}

} // namespace kb
