/*
 * Shows a framed hint in tooltip style at a screen point. The constructor places an icon on the
 * left across two rows, with a bold caption above a word-wrapped text. showAt fills these parts,
 * hides the icon or caption when there is none, then sizes the frame, moves it and shows it.
 */
#include "ui/BalloonHint.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace kb {
namespace {

// The kind is matched against four fixed words. Any other kind, the empty one included, gives a
// null icon, and showAt then hides the icon label.
QIcon iconOfKind(const QStyle* style, const QString& kind)
{
    if (kind == QLatin1String("Bilgi"))
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    if (kind == QStringLiteral("Uyarı"))
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    if (kind == QLatin1String("Hata"))
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    if (kind == QLatin1String("Soru"))
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    return {};
}

} // namespace

BalloonHint::BalloonHint(QWidget* parent) : QFrame(parent, Qt::ToolTip)
{
    setObjectName(QStringLiteral("BalloonHint"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    icon_ = new QLabel(this);
    caption_ = new QLabel(this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    text_ = new QLabel(this);
    text_->setWordWrap(true);
    auto* layout = new QGridLayout(this);
    layout->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(caption_, 0, 1);
    layout->addWidget(text_, 1, 1);
}

void BalloonHint::showAt(const QPoint& point, const QString& caption, const QString& text, const QString& kind,
                         int maxWidth)
{
    const QIcon icon = iconOfKind(style(), kind);
    icon_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
    icon_->setVisible(!icon.isNull());
    caption_->setText(caption);
    caption_->setVisible(!caption.isEmpty());
    text_->setText(text);
    // A width of zero or less keeps whatever maximum an earlier call set, since nothing here
    // resets it.
    if (maxWidth > 0)
        setMaximumWidth(maxWidth);
    adjustSize();
    move(point);
    show();
}

} // namespace kb
