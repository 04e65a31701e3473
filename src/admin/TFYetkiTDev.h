#pragma once

#include "forms/TFStdDev.h"

namespace kb::admin {

// "Yetki Tanımlama": the USERD rows of the form whose rights are edited
// (forms::EditedRightsCaption), opened by the rights entry of every form.
class TFYetkiTDev : public forms::TFStdDev {
    Q_OBJECT
public:
    explicit TFYetkiTDev(QWidget* parent = nullptr);

    const QString& editedCaption() const { return caption_; }

private:
    QString caption_;
};

} // namespace kb::admin
