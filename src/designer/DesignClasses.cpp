#include "designer/DesignClasses.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace kb::designer {
namespace {

// The class a control was made as, kept on the control.
constexpr char kDesignClass[] = "kbDesignClass";

using Factory = std::function<QWidget*(QWidget& parent)>;

// A read-only line without a frame stands in for a data-bound label. DesignClassName maps a
// read-only QLineEdit back to TcxDBLabel, so the class survives even without the tag.
QLineEdit* readOnlyLine(QWidget& parent)
{
    auto* line = new QLineEdit(&parent);
    line->setReadOnly(true);
    line->setFrame(false);
    return line;
}

// Only TcxDBComboBox is editable. Radio groups and look-ups share this non-editable QComboBox
// form.
QComboBox* choice(QWidget& parent, bool editable)
{
    auto* box = new QComboBox(&parent);
    box->setEditable(editable);
    return box;
}

QFrame* frame(QWidget& parent, QFrame::Shape shape, QFrame::Shadow shadow)
{
    auto* f = new QFrame(&parent);
    f->setFrameShape(shape);
    f->setFrameShadow(shadow);
    return f;
}

const QHash<QString, Factory>& factories()
{
    // The function-local static is built once on first use. Each factory makes the widget a child
    // of the given parent, so the parent owns it.
    static const QHash<QString, Factory> map{
        {QStringLiteral("TcxLabel"), [](QWidget& p) { return new QLabel(&p); }},
        {QStringLiteral("TcxDBLabel"), [](QWidget& p) { return readOnlyLine(p); }},
        {QStringLiteral("TcxDBTextEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBDateEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBMaskEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBCurrencyEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBSpinEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TcxDBMemo"), [](QWidget& p) { return new QPlainTextEdit(&p); }},
        {QStringLiteral("TcxDBCheckBox"), [](QWidget& p) { return new QCheckBox(&p); }},
        {QStringLiteral("TcxDBRadioGroup"), [](QWidget& p) { return choice(p, false); }},
        {QStringLiteral("TcxDBComboBox"), [](QWidget& p) { return choice(p, true); }},
        {QStringLiteral("TcxDBLookupComboBox"), [](QWidget& p) { return choice(p, false); }},
        {QStringLiteral("TSpeedButton"), [](QWidget& p) { return new QToolButton(&p); }},
        {QStringLiteral("TBitBtn"), [](QWidget& p) { return new QPushButton(&p); }},
        {QStringLiteral("TMaskEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TImage"), [](QWidget& p) { return new QLabel(&p); }},
        {QStringLiteral("TShape"), [](QWidget& p) { return frame(p, QFrame::Box, QFrame::Plain); }},
        {QStringLiteral("TBevel"), [](QWidget& p) { return frame(p, QFrame::Panel, QFrame::Sunken); }},
        {QStringLiteral("TStaticText"), [](QWidget& p) { return new QLabel(&p); }},
        {QStringLiteral("TDBEdit"), [](QWidget& p) { return new QLineEdit(&p); }},
        {QStringLiteral("TDBMemo"), [](QWidget& p) { return new QPlainTextEdit(&p); }},
    };
    return map;
}

// Field classes count as creatable but have no factory, so CreateDesignControl returns null for
// them.
const QStringList kFieldClasses{QStringLiteral("TStringField"), QStringLiteral("TIntegerField"), QStringLiteral("TFloatField"),
                                QStringLiteral("TBlobField"), QStringLiteral("TDateTimeField")};

} // namespace

bool IsCreatableClass(const QString& className) { return IsControlClass(className) || kFieldClasses.contains(className); }

bool IsControlClass(const QString& className) { return factories().contains(className); }

QWidget* CreateDesignControl(const QString& className, QWidget& parent)
{
    // QHash::value gives an empty std::function for an unknown name, which turns into the null
    // return.
    const Factory factory = factories().value(className);
    if (!factory)
        return nullptr;
    QWidget* control = factory(parent);
    // The tag is required because several classes share one Qt kind: TcxDBTextEdit, TcxDBDateEdit,
    // TMaskEdit and others are all QLineEdit.
    control->setProperty(kDesignClass, className);
    return control;
}

QString DesignClassName(const QWidget& control)
{
    const QString made = control.property(kDesignClass).toString();
    // A widget that was never tagged gives an invalid property, which converts to an empty string
    // and falls through to the checks on Qt kind.
    if (!made.isEmpty())
        return made;
    // Order matters: QLabel and QPlainTextEdit both derive from QFrame, so they must be tested
    // before the QFrame case.
    if (qobject_cast<const QLabel*>(&control))
        return QStringLiteral("TcxLabel");
    if (const auto* line = qobject_cast<const QLineEdit*>(&control))
        return line->isReadOnly() ? QStringLiteral("TcxDBLabel") : QStringLiteral("TcxDBTextEdit");
    if (qobject_cast<const QPlainTextEdit*>(&control))
        return QStringLiteral("TcxDBMemo");
    if (qobject_cast<const QCheckBox*>(&control))
        return QStringLiteral("TcxDBCheckBox");
    if (qobject_cast<const QComboBox*>(&control))
        return QStringLiteral("TcxDBComboBox");
    if (qobject_cast<const QToolButton*>(&control))
        return QStringLiteral("TSpeedButton");
    if (qobject_cast<const QPushButton*>(&control))
        return QStringLiteral("TBitBtn");
    // Any other QFrame, including a TShape or TBevel that has lost its tag, reads as TPanel.
    if (qobject_cast<const QFrame*>(&control))
        return QStringLiteral("TPanel");
    // The fallback keeps the part after the last 'Q' of the Qt class name and adds a T, so
    // QSpinBox gives TSpinBox.
    return QStringLiteral("T") + QString::fromLatin1(control.metaObject()->className()).section(QLatin1Char('Q'), -1);
}

bool IsLabelClass(const QString& className)
{
    return className == QLatin1String("TcxLabel") || className == QLatin1String("TStaticText");
}

bool IsLookupClass(const QString& className) { return className == QLatin1String("TcxDBLookupComboBox"); }

bool IsComboClass(const QString& className)
{
    return className == QLatin1String("TcxDBComboBox") || className == QLatin1String("TcxDBRadioGroup");
}

void MarkDesignerPart(QWidget& widget) { widget.setProperty("kbDesignerPart", true); }

// A widget never marked has no such property, and an invalid QVariant converts to false.
bool IsDesignerPart(const QWidget& widget) { return widget.property("kbDesignerPart").toBool(); }

} // namespace kb::designer
