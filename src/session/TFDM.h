#pragma once

#include <QObject>

namespace kb {

// The secondary data module: empty in this program, but the framework looks
// components up on it by name, so it exists and is created second.
class TFDM : public QObject {
    Q_OBJECT
public:
    explicit TFDM(QObject* parent = nullptr);
    ~TFDM() override;
};

// The one secondary data module of the process; null before it is created.
extern TFDM* FDM;

} // namespace kb
