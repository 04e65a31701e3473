/*
 * Keeps the emulator's card in a folder: the constructor resumes numbering after the highest
 * card-N.txt and loads card.txt if present, store writes each new state to the next numbered file
 * and then to card.txt, and the no-card and locked-card markers count by their existence alone.
 */
#include "encoder/emulator/CardField.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kb::encoder {

namespace {

namespace fs = std::filesystem;

const char* const kCurrentCard = "card.txt";

int stateNumber(const fs::path& file)
{
    const std::string name = file.filename().string();
    int number = 0;
    // A name that does not start with card- and a number, card.txt among them, counts as 0.
    if (std::sscanf(name.c_str(), "card-%d.txt", &number) != 1)
        return 0;
    return number;
}

std::string historyName(int number)
{
    char name[32];
    // Four digits with leading zeros: 12 gives card-0012.txt.
    std::snprintf(name, sizeof name, "card-%04d.txt", number);
    return name;
}

// A temporary file and a rename: a reader never sees half a card.
bool writeWhole(const fs::path& file, const std::string& text)
{
    const fs::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return false;
    }
    // The stream was closed at the end of the block above, before the rename.
    std::error_code error;
    // std::filesystem::rename replaces an existing target file in one step.
    fs::rename(temporary, file, error);
    return !error;
}

} // namespace

CardField::CardField(fs::path folder) : folder_(std::move(folder))
{
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(folder_))
        lastState_ = std::max(lastState_, stateNumber(entry.path()));
    std::ifstream current(folder_ / kCurrentCard, std::ios::binary);
    if (!current)
        return;
    std::ostringstream text;
    text << current.rdbuf();
    const auto card = cardFromText(text.str());
    if (!card)
        throw std::runtime_error("unreadable card file " + (folder_ / kCurrentCard).string());
    card_ = *card;
}

bool CardField::cardPresent() const
{
    return !fs::exists(folder_ / "no-card");
}

bool CardField::cardLocked() const
{
    return fs::exists(folder_ / "locked-card");
}

void CardField::takeCardOut()
{
    std::ofstream(folder_ / "no-card");
}

bool CardField::store(const Card& card)
{
    const std::string text = cardToText(card);
    if (!writeWhole(folder_ / historyName(lastState_ + 1), text) || !writeWhole(folder_ / kCurrentCard, text))
        return false;
    // The counter moves only after both files are written; if card.txt fails, the next store
    // rewrites the same numbered file.
    ++lastState_;
    card_ = card;
    return true;
}

} // namespace kb::encoder
