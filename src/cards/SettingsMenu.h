#pragma once

#include <QString>
#include <functional>

namespace kb::cards {

// The card station's "Ayarlar" menu without its windows. Every item asks the
// system password first; refused, nothing opens.

// What the station opens: the parameter-table form TFConfig in list mode
// with a filter, or a table form on a table with a filter (empty: all rows)
// and a caption.
struct SettingsWindows {
    std::function<void(const QString& filter)> openParameters;
    std::function<void(const QString& table, const QString& filter, const QString& caption)> openTable;
};

// "Çalışma Parametreleri": the card parameters of this program and the
// manual-card password.
QString WorkParametersFilter(const QString& programName);
// "Bilgisayar Parametreleri": the parameters kept for this computer.
QString ComputerParametersFilter(const QString& computerName, const QString& programName);

class SettingsMenu {
public:
    explicit SettingsMenu(SettingsWindows windows) : windows_(std::move(windows)) {}

    // Each returns whether the password was right and the window opened.
    bool workParameters() const;
    bool computerParameters() const;
    bool lockRooms() const;     // "Kapı Kilit Oda Tanımları"
    bool keyLog() const;        // "Anahtar Log Kayıt Listesi"
    // "Anahtar Geçmişi": the key trail of the selected reservation; with no
    // reservation selected (Kno 0) it says so and opens nothing.
    bool keyHistory(qlonglong kno) const;

private:
    SettingsWindows windows_;
};

} // namespace kb::cards
