/*
 * A modal dialog that picks the output kind of a list print. Six radio buttons get ids 0 to 5 in
 * caption order. showEvent checks the one matching the session's ListOutputKind, and "&Raporla"
 * writes the checked id back and accepts. choose runs a fresh dialog and returns whether it was
 * accepted.
 */
#include "reports/TFLCTuru.h"

#include "session/TFSDM.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kb {

TFLCTuru::TFLCTuru(QWidget* parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FLCTuru"));
    setWindowTitle(QStringLiteral("Çıktı Türünü Seçiniz"));
    auto* group = new QGroupBox(QStringLiteral("Çıktı Şekli"));
    group->setObjectName(QStringLiteral("rgCiktiSekli"));
    CiktiSekli = new QButtonGroup(this);
    auto* groupLayout = new QVBoxLayout(group);
    // Ids start at 0 in caption order, so "&1-Ekran I" is id 0 and "&6-Fast Report 3" is id 5.
    int kind = 0;
    for (const char* caption : {"&1-Ekran I", "&2-Ekran II", "&3-Excel Çıktısı", "&4-Dosyaya Ekle", "&5-Tasarımı Göster",
                                "&6-Fast Report 3"}) {
        auto* radio = new QRadioButton(QString::fromUtf8(caption));
        CiktiSekli->addButton(radio, kind++);
        groupLayout->addWidget(radio);
    }
    btnRaporla = new QPushButton(QStringLiteral("&Raporla"));
    btnRaporla->setObjectName(QStringLiteral("btnRaporla"));
    btnRaporla->setDefault(true);
    btnKapat = new QPushButton(QStringLiteral("&Kapat"));
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    connect(btnRaporla, &QPushButton::clicked, this, &TFLCTuru::report);
    // Result 2 is not QDialog::Accepted (1), so choose returns false after Kapat.
    connect(btnKapat, &QPushButton::clicked, this, [this] { done(2); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRaporla);
    buttons->addWidget(btnKapat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void TFLCTuru::showEvent(QShowEvent* event)
{
    // A kind outside 0 to 5, or no session, checks no button.
    if (QAbstractButton* radio = CiktiSekli->button(FSDM ? FSDM->ListOutputKind : 0))
        radio->setChecked(true);
    TFormML::showEvent(event);
}

void TFLCTuru::report()
{
    // With nothing checked the stored kind stays as it was, but the dialog still accepts.
    if (FSDM && CiktiSekli->checkedId() >= 0)
        FSDM->ListOutputKind = CiktiSekli->checkedId();
    accept();
}

bool TFLCTuru::choose()
{
    TFLCTuru dialog;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kb
