/*
 * Record commands of the log window, working on 0-based row positions that each command checks
 * against `doc.count()`. Delete sorts and de-duplicates its rows so that it can shift positions as
 * earlier rows go. Find compares callsigns after ASCII upper-casing both sides, so "ja1" matches
 * "JA1ABC", and `findNext` carries the resume position in the caller's `next`.
 */
#include "document/LogViewCommands.h"

#include "platform/Host.h"
#include "document/CHantoDoc.h"
#include "text/AsciiCase.h"
#include "text/Cp932.h"

#include <algorithm>

namespace hanto {

int editSelectedQsos(CHantoDoc& doc, const std::vector<int>& rows)
{
    if (rows.empty()) {
        doc.host().messageBox("編集したいQSO行の左端の番号を選択してください。");
        return 0;
    }
    int changed = 0;
    // Positions outside the log are skipped without a message; only QSOs that `editQso` reports as
    // changed are counted.
    for (int row : rows)
        if (row >= 0 && static_cast<std::size_t>(row) < doc.count() &&
            doc.editQso(static_cast<std::size_t>(row)))
            ++changed;
    return changed;
}

int deleteSelectedQsos(CHantoDoc& doc, std::vector<int> rows)
{
    if (doc.host().messageBox("このデータを削除しますか?", Buttons::OkCancel, Icon::Question) !=
        Answer::Ok)
        return 0;
    if (rows.empty()) {
        doc.host().messageBox("削除したいQSO行の左端の番号を選択してください。");
        return 0;
    }
    BusyCursor busy(doc.host());
    // Sorting makes the shift below correct, and de-duplicating makes a row selected twice get
    // deleted only once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int deleted = 0;
    for (int row : rows) {
        // Each deletion moves the later rows up by one.
        int position = row - deleted;
        if (position < 0 || static_cast<std::size_t>(position) >= doc.count())
            continue;
        doc.deleteQso(static_cast<std::size_t>(position));
        ++deleted;
    }
    // One commit and one refresh cover all deletions.
    doc.commit();
    doc.updateAllViews();
    return deleted;
}

std::optional<int> findCallsign(const CHantoDoc& doc, std::string_view text, int start)
{
    // Callsigns are kept in upper case but typed in either.
    const std::string wanted = text::upperAscii(text);
    // A negative start searches from row 0, and a start at or past the end finds nothing.
    for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < doc.count(); ++i)
        if (text::upperAscii(doc.qso(i).callsign).find(wanted) != std::string::npos)
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> findNext(CHantoDoc& doc, std::string_view textUtf8, int& next)
{
    // The typed UTF-8 text is converted to CP932 to compare with the log's bytes, and `next` moves
    // past the hit so the next search goes on from there.
    auto found = findCallsign(doc, text::toCp932(textUtf8), next);
    if (found) {
        next = *found + 1;
        return found;
    }
    doc.host().messageBox("コールサイン '" + std::string(textUtf8) + "' が見つかりません。");
    next = 0;
    return std::nullopt;
}

std::optional<std::string> dropFiles(CHantoDoc& doc, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return std::nullopt;
    if (paths.size() > 1) {
        doc.host().messageBox("複数ファイルは読み込めません。", Buttons::Ok, Icon::Warning);
        return std::nullopt;
    }
    // A failed or declined load returns nothing, so the caller records no file.
    if (!doc.load(paths.front(), LoadMode::Open))
        return std::nullopt;
    return paths.front();
}

} // namespace hanto
