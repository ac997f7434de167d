#include "document/CHantoDoc.h"

#include "platform/Host.h"
#include "platform/Settings.h"
#include "platform/SettingsSchema.h"
#include "contest/ContestDefinition.h"
#include "contest/DupeCheck.h"
#include "contest/Scoring.h"
#include "document/ExportFlow.h"
#include "formats/FormatRegistry.h"
#include "formats/TextOutput.h"
#include "io/FileIo.h"
#include "log/BinaryLog.h"
#include "document/DocumentDialogs.h"
#include "log/LogFormatDetect.h"
#include "log/LogStore.h"
#include "log/QsoValidation.h"
#include "log/RecordCheck.h"
#include "text/Cp932.h"

#include <cctype>
#include <ctime>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace hanto {
namespace {

constexpr const char* kNoData = "データがありません。";
constexpr const char* kLoseData = "既存データは失われます。続けますか?";

std::string fileNamePart(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

bool hasDot(const std::string& path) { return fileNamePart(path).find('.') != std::string::npos; }

// The name an opened file gives the log. A save writes the zLog layouts only,
// chosen by the name's extension, binary for anything but ALL and TXT; saving
// under a Cabrillo or ADIF file's own name would write the binary log over the
// submission. Such a log is named after the file with ".zlo", or, when that
// file already exists, stays untitled (saves go to the bak folder) until the
// operator names it with Save As.
std::string logNameForOpened(const std::string& path, const FileFormat* format)
{
    if (!format)
        return {};
    if (format->logLayout)
        return path;
    std::string own = std::filesystem::path(path).replace_extension(".zlo").string();
    std::error_code ec;
    return std::filesystem::exists(own, ec) || ec ? std::string() : own;
}

int localYearOfModification(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return 1970;
    std::tm tm{};
    time_t t = st.st_mtime;
    localtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

// Hash of the fields that make two records the same QSO.
std::size_t sameQsoHash(const CQso& q)
{
    std::size_t h = std::hash<std::string>{}(q.callsign);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::int64_t>{}(q.time));
    mix(static_cast<std::size_t>(q.band) * 131 + static_cast<std::size_t>(q.mode) * 7 +
        static_cast<std::size_t>(q.power));
    mix(static_cast<std::size_t>(q.points));
    mix(std::hash<std::string>{}(q.memo));
    return h;
}

} // namespace

// Finds QSOs equal to an incoming one without walking the log each time, so a
// merge of two large logs stays linear.
class CHantoDoc::MergeIndex {
public:
    explicit MergeIndex(const QsoList& qsos)
    {
        index_.reserve(qsos.size() * 2);
        for (const auto& q : qsos)
            add(*q);
    }
    bool contains(const CQso& q) const
    {
        auto [first, last] = index_.equal_range(sameQsoHash(q));
        for (auto it = first; it != last; ++it)
            if (it->second->sameQso(q))
                return true;
        return false;
    }
    void add(const CQso& q) { index_.emplace(sameQsoHash(q), &q); }

private:
    std::unordered_multimap<std::size_t, const CQso*> index_;
};


CHantoDoc::CHantoDoc(Host& host, Settings& settings, AppPaths paths)
    : host_(host), settings_(settings), paths_(std::move(paths))
{
    clearLog();
    loadProfile();
}

CHantoDoc::~CHantoDoc()
{
    Settings::Batch batch(settings_);
    write(settings_, keys::LastLog, fileName_);
    writeBackSettings();
}

void CHantoDoc::setFileName(const std::string& name)
{
    const std::string absolute = absoluteFileName(name);
    if (absolute != fileName_)
        committedBinary_.clear();
    // The last log is recorded as soon as it has a name, so a start after a
    // crash offers it as a start after a clean exit does.
    if (absolute != fileName_ && !absolute.empty())
        write(settings_, keys::LastLog, absolute);
    fileName_ = absolute;
    // Another file: the next commit writes it whole.
    if (store_ && store_->attached() && store_->path() != fileName_) {
        store_->detach();
        rewrite_ = true;
    }
}

// ---- the QSO list ----------------------------------------------------------

CQso& CHantoDoc::appendQso(std::unique_ptr<CQso> qso)
{
    return insertQsoAt(qsos_.size(), std::move(qso));
}

CQso& CHantoDoc::insertQsoAt(std::size_t index, std::unique_ptr<CQso> qso)
{
    if (index > qsos_.size())
        index = qsos_.size();
    CQso& q = *qso;
    // Only a QSO added at the end can be appended to the file.
    if (index != qsos_.size())
        rewrite_ = true;
    qsos_.insert(qsos_.begin() + static_cast<std::ptrdiff_t>(index), std::move(qso));
    countIn(q);
    modified_ = true;
    return q;
}

CQso& CHantoDoc::insertQso(int position, std::unique_ptr<CQso> qso)
{
    return insertQsoAt(position < 0 ? 0 : static_cast<std::size_t>(position) + 1, std::move(qso));
}

void CHantoDoc::deleteQso(std::size_t index, Origin origin)
{
    if (index >= qsos_.size())
        return;
    mergeIndex_.reset();
    modified_ = true;
    rewrite_ = true;
    CQso* q = qsos_[index].get();
    if (frame_)
        frame_->send(QsoDeleted{q->toLine(), origin});
    std::unique_ptr<CQso> owned = std::move(qsos_[index]);
    qsos_.erase(qsos_.begin() + static_cast<std::ptrdiff_t>(index));
    countOut(*owned);
    verifyTally();
}

void CHantoDoc::changeQso(std::size_t index, const std::function<void(CQso&)>& change)
{
    CQso& q = *qsos_.at(index);
    const std::uint64_t token = takeOut(q);
    change(q);
    putBack(q, token);
    noteChanged(q);
    verifyTally();
}

void CHantoDoc::noteChanged(const CQso& qso)
{
    changed_.push_back(&qso);
    modified_ = true;
}

void CHantoDoc::noteHeaderChanged()
{
    headerChanged_ = true;
    modified_ = true;
}

bool CHantoDoc::editQso(std::size_t index)
{
    if (index >= qsos_.size())
        return false;
    CQso& q = *qsos_[index];
    if (q.isLocked())
        return false;
    const std::uint64_t token = takeOut(q);
    const std::string before = q.toLine();
    if (frame_)
        frame_->send(QsoLocked{before, Origin::Log});

    QsoEditDialog d;
    d.line = static_cast<int>(index) + 1;
    d.year = q.year();
    d.month = q.month();
    d.day = q.day();
    d.hour = q.hour();
    d.minute = q.minute();
    d.second = q.second();
    d.callsign = text::fromCp932(q.callsign);
    d.sentRst = q.sentRst;
    d.sentNumber = text::fromCp932(q.sentNumber);
    d.receivedRst = q.receivedRst;
    d.receivedNumber = text::fromCp932(q.receivedNumber);
    d.multi1 = text::fromCp932(q.multi1);
    d.newMulti1 = q.newMulti1 != 0;
    d.multi2 = text::fromCp932(q.multi2);
    d.newMulti2 = q.newMulti2 != 0;
    d.band = q.bandText();
    d.mode = q.modeText();
    d.power = q.powerText();
    d.txNumber = q.txNumber;
    d.points = q.points;
    d.operatorName = text::fromCp932(q.operatorName);
    d.memo = text::fromCp932(q.memo);

    const CQso original = q;
    bool accepted = false;
    while (host_.runDialog(d)) {
        modified_ = true;
        q.setDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second);
        q.callsign = text::toCp932(d.callsign);
        q.sentRst = d.sentRst;
        q.sentNumber = text::toCp932(d.sentNumber);
        q.receivedRst = d.receivedRst;
        q.receivedNumber = text::toCp932(d.receivedNumber);
        q.multi1 = text::toCp932(d.multi1);
        q.newMulti1 = d.newMulti1 ? 1 : 0;
        q.multi2 = text::toCp932(d.multi2);
        q.newMulti2 = d.newMulti2 ? 1 : 0;
        q.txNumber = d.txNumber;
        q.points = d.points;
        q.operatorName = text::toCp932(d.operatorName);
        q.memo = text::toCp932(d.memo);
        q.setBandText(d.band);
        q.setModeText(d.mode);
        q.setPowerText(d.power);
        auto problems = invalidCodeMessages({d.band, d.mode, d.power});
        for (const auto& message : problems)
            host_.messageBox(message, Buttons::Ok, Icon::Warning);
        if (q.band < 0) q.band = 0;
        if (q.mode < 0) q.mode = 0;
        if (q.power < 0) q.power = 0;
        if (problems.empty()) {
            // The record must be one every station of the team accepts.
            const std::string problem = recordProblem(q);
            if (problem.empty()) {
                accepted = true;
                break;
            }
            host_.messageBox(problem + "。", Buttons::Ok, Icon::Warning);
        }
    }
    // A cancel never leaves a record behind that no log may hold.
    if (!accepted && !recordProblem(q).empty())
        q = original;
    putBack(q, token);
    // Even a cancel can leave fields changed (the values written before an
    // invalid code was found stay): either way the record goes to disk before
    // the edit is told to anyone.
    if (modified_)
        noteChanged(q);
    commit();
    if (frame_) {
        // A cancelled edit still tells the others the record as it stands,
        // which also releases their lock.
        const std::string after = q.toLine();
        frame_->send(LogEdited{accepted ? before : after, after, Origin::Log});
    }
    updateAllViews();
    return accepted;
}

void CHantoDoc::setAllSentNumbers(const std::string& text)
{
    for (auto& q : qsos_)
        q->sentNumber = text;
    setModified();
}

void CHantoDoc::copyNumberToMulti(int cutTail, bool digitsOnly)
{
    for (auto& q : qsos_) {
        std::string number = q->receivedNumber.substr(0, 31);
        if (cutTail < 0)
            cutTail = 0;
        number.resize(static_cast<std::size_t>(cutTail) < number.size()
                          ? number.size() - static_cast<std::size_t>(cutTail)
                          : 0);
        if (digitsOnly) {
            std::size_t n = 0;
            while (n < number.size() && number[n] >= '0' && number[n] <= '9')
                ++n;
            number.resize(n);
        }
        // Counted out and back in, so the multiplier totals follow the new texts.
        const std::uint64_t token = takeOut(*q);
        q->multi1 = number;
        putBack(*q, token);
    }
    setModified();
}

bool CHantoDoc::findSameQso(const CQso& qso) const
{
    for (const auto& q : qsos_)
        if (q->sameQso(qso))
            return true;
    return false;
}

void CHantoDoc::bulkChangeSentNumber()
{
    SentNumberDialog d;
    if (!qsos_.empty())
        d.sentNumber = text::fromCp932(qsos_.front()->sentNumber);
    if (!host_.runDialog(d))
        return;
    setAllSentNumbers(text::toCp932(d.sentNumber));
    commit();
    updateAllViews();
}

void CHantoDoc::numberToMultiCommand()
{
    NumberToMultiDialog d;
    if (!host_.runDialog(d))
        return;
    copyNumberToMulti(d.cutTail, d.digitsOnly);
    commit();
    updateAllViews();
}

// ---- file commands ---------------------------------------------------------

bool CHantoDoc::askDiscardLog()
{
    if (qsos_.empty())
        return true;
    return host_.messageBox(kLoseData, Buttons::YesNoCancel, Icon::Question, 1) == Answer::Yes;
}

void CHantoDoc::showNoData() { host_.messageBox(kNoData, Buttons::Ok, Icon::Information); }

void CHantoDoc::forgetChanges()
{
    changed_.clear();
    headerChanged_ = false;
    rewrite_ = false;
    stored_ = qsos_.size();
}

void CHantoDoc::clearLog()
{
    mergeIndex_.reset();
    qsos_.clear();
    tally.clear();
    tellListener(QsoEvent::Cleared, nullptr);
    header.reset();
    modified_ = false;
    if (store_)
        store_->detach();
    committedBinary_.clear();
    changed_.clear();
    headerChanged_ = false;
    rewrite_ = true;
    stored_ = 0;
}

void CHantoDoc::newLog()
{
    if (!askDiscardLog())
        return;
    clearLog();
    loadProfile();
    fileName_.clear();
    updateAllViews();
}

void CHantoDoc::closeLog()
{
    // Unsaved QSOs are never dropped silently: the operator is asked first.
    if (!saveModified())
        return;
    {
        Settings::Batch batch(settings_);
        write(settings_, keys::LastLog, "");
        writeBackSettings();
    }
    clearLog();
    loadProfile();
    fileName_.clear();
    updateAllViews();
}

std::optional<std::string> CHantoDoc::openLog()
{
    FileDialogRequest request{"ファイルのロード", openDialogFilter(), "", ""};
    auto path = host_.openFileDialog(request);
    if (path && load(*path, LoadMode::Open))
        return path;
    return std::nullopt;
}

void CHantoDoc::appendLog()
{
    FileDialogRequest request{"ファイルのアペンド", openDialogFilter(), "", ""};
    if (auto path = host_.openFileDialog(request))
        load(*path, LoadMode::Append);
}

bool CHantoDoc::load(const std::string& path, LoadMode mode)
{
    if (mode == LoadMode::Open && !askDiscardLog())
        return false;
    auto bytes = io::readWholeFile(path);
    if (!bytes) {
        host_.messageBox("ファイル " + path + " を読み込めません。", Buttons::Ok, Icon::Warning);
        return false;
    }
    BusyCursor busy(host_);
    // Temporaries of a save that died with the program are of no use to anyone.
    if (mode == LoadMode::Open)
        io::removeStaleTemporaries(path);
    const int detected = detectLogFormat(*bytes, path, host_);
    if (refuseUnreadable(path, detected))
        return false;
    const FileFormat* format = formatDetectedAs(detected);
    if (mode == LoadMode::Open) {
        clearLog();
        loadProfile();
        setFileName(logNameForOpened(path, format));
    }
    if (mode == LoadMode::Merge)
        mergeIndex_ = std::make_unique<MergeIndex>(qsos_);
    tornBytes_ = 0;
    refused_ = 0;
    checkEntries_ = mode != LoadMode::Open || (format && !format->logLayout);
    std::size_t unreadable =
        format ? readLogFile(*format, *bytes, localYearOfModification(path), mode) : 0;
    checkEntries_ = false;
    unreadable += refused_;
    mergeIndex_.reset();
    if (format && mode == LoadMode::Open) {
        modified_ = false;
        keepInStep(path, format, bytes->size() - tornBytes_);
    }
    // Appended and merged QSOs are in the file before they are shown.
    if (format && mode != LoadMode::Open) {
        modified_ = true;
        commit();
    }
    updateAllViews();
    if (tornBytes_ > 0)
        host_.messageBox(formats::cformat("ファイル %s の最後の %zu バイトは書きかけのレコード"
                                          "(書き込み中に終了した跡)なので読み飛ばしました。"
                                          "それより前のデータはすべて読み込みました。",
                                          path.c_str(), tornBytes_),
                         Buttons::Ok, Icon::Warning);
    if (unreadable > 0)
        host_.messageBox(formats::cformat("%zu個のレコードはコールサインか日時がないか壊れているため"
                                          "読み飛ばしました。",
                                          unreadable),
                         Buttons::Ok, Icon::Warning);
    return format != nullptr;
}

bool CHantoDoc::refuseUnreadable(const std::string& path, int detected)
{
    if (detected == kFormatUnreadable)
        return false;
    const FileFormat* format = formatDetectedAs(detected);
    if (format && format->read)
        return false;
    host_.messageBox("ファイル " + path + " は書き出し専用の形式 (" +
                         typeNamesDetectedAs(detected, "、") +
                         ") なので、ログとして読み込めません。\n読み込めるのは " +
                         readableTypeNames("、") + " です。",
                     Buttons::Ok, Icon::Warning);
    return true;
}

void CHantoDoc::addLoadedQso(std::unique_ptr<CQso> qso, LoadMode mode)
{
    if (mode == LoadMode::Merge && !scoreLoaded_) {
        bool present = mergeIndex_ ? mergeIndex_->contains(*qso) : findSameQso(*qso);
        if (present)
            return;
    }
    if (scoreLoaded_) {
        // The file's points are not the log's: the same QSO merged again is
        // the one equal in everything but the points the rules gave it.
        if (mode == LoadMode::Merge) {
            if (const CQso* existing = findExistingQso(tally, *qso)) {
                CQso probe = *qso;
                probe.points = existing->points;
                if (probe.sameQso(*existing))
                    return;
            }
        }
        scoreQso(rules, tally, *qso, findDupe(tally, qso->callsign, qso->band) != nullptr);
    }
    // QSOs brought in from other files pass the record check (after scoring,
    // for a file that carries no points); the log's own file is taken as it is.
    if (checkEntries_ && !recordProblem(*qso).empty()) {
        ++refused_;
        return;
    }
    CQso& added = appendQso(std::move(qso));
    if (mergeIndex_)
        mergeIndex_->add(added);
}

std::size_t CHantoDoc::addTextLog(const TextLogReader& read, LoadMode mode)
{
    TextLogHeader found = read(
        [this, mode](CQso&& q) { addLoadedQso(std::make_unique<CQso>(std::move(q)), mode); });
    tornBytes_ = found.tornBytes;
    // An appended or merged file's header must not replace the open log's own values.
    if (mode == LoadMode::Open) {
        if (found.stationCallsign)
            header.stationCallsign = std::move(*found.stationCallsign);
        if (found.contestName)
            header.contestName = std::move(*found.contestName);
    }
    return found.unreadable;
}

std::size_t CHantoDoc::readLogFile(const FileFormat& format, std::string_view bytes, int fileYear,
                                   LoadMode mode)
{
    if (!format.read)
        return 0;
    ReadInput input{bytes, fileYear, header.utc, mode == LoadMode::Open ? &header : nullptr};
    qsos_.reserve(qsos_.size() + bytes.size() / kRecordSize);
    if (format.kind == kExportZlogBinary)
        tally.reserve(bytes.size() / kRecordSize);
    scoreLoaded_ = !format.carriesScore;
    const std::size_t unreadable =
        addTextLog([&](const QsoSink& add) { return format.read(input, add); }, mode);
    scoreLoaded_ = false;
    return unreadable;
}

std::string CHantoDoc::binaryLogBytes() const { return encodeBinaryLog(header, qsos_); }

bool CHantoDoc::writeLogFile(const std::string& path, const FileFormat& format)
{
    return writeBytes(path, exportBytes(*this, format), true);
}

bool CHantoDoc::writeBytes(const std::string& path, std::string_view bytes, bool durable)
{
    std::string error;
    if (io::writeFileAtomically(path, bytes, &error, durable))
        return true;
    host_.messageBox("ファイル " + path + " を保存できませんでした。\n" + error, Buttons::Ok,
                     Icon::Error);
    return false;
}

std::string CHantoDoc::untitledSaveName() const
{
    std::error_code ec;
    std::filesystem::create_directories(paths_.bak(), ec);
    std::time_t now = static_cast<std::time_t>(host_.now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[32];
    std::strftime(name, sizeof name, "%m%d%H%M%S.zlo", &tm);
    return (paths_.bak() / name).string();
}

bool CHantoDoc::save()
{
    if (qsos_.empty()) {
        showNoData();
        return false;
    }
    // Save writes the whole file, whatever the last commits left.
    setModified();
    return commit();
}

void CHantoDoc::keepInStep(const std::string& path, const FileFormat* format, std::size_t wholeBytes)
{
    // The file just read is the log's own file in the binary layout: later
    // changes go into it record by record.
    rewrite_ = true;
    if (!format || fileName_ != absoluteFileName(path))
        return;
    // A log kept in a text layout: its backup is the state before a change.
    if (format->kind != kExportZlogBinary && format->logLayout) {
        committedBinary_ = binaryLogBytes();
        return;
    }
    if (format->kind != kExportZlogBinary || logLayoutForName(fileName_).kind != kExportZlogBinary ||
        wholeBytes < kRecordSize)
        return;
    if (!store_)
        store_ = std::make_unique<LogStore>();
    std::string error;
    if (!store_->attach(fileName_, wholeBytes / kRecordSize, &error) ||
        store_->records() != qsos_.size() + 1) {
        store_->detach();
        return;
    }
    forgetChanges();
}

void CHantoDoc::tellWriteFailed(const std::string& path, const std::string& error)
{
    host_.messageBox("ファイル " + path + " を保存できませんでした。\n" + error, Buttons::Ok,
                     Icon::Error);
}

bool CHantoDoc::commit()
{
    for (CQso* q : tally.takeFlagChanges())
        changed_.push_back(q);
    if (!modified_ && changed_.empty() && !headerChanged_)
        return true;
    // An empty untitled log is not saved (as Save refuses it); what changed
    // stays marked until the log has QSOs to write.
    if (qsos_.empty() && isUntitled())
        return true;
    const std::string target = hasDot(fileName_) ? fileName_ : untitledSaveName();
    const FileFormat& layout = logLayoutForName(target);
    bool ok;
    std::string binary;
    if (layout.kind != kExportZlogBinary)
        ok = commitText(target, layout, binary);
    else if (!rewrite_ && store_ && store_->attached() && store_->path() == target &&
             stored_ <= qsos_.size())
        ok = commitChanges();
    else
        ok = commitWhole(target);
    if (!ok)
        return false;
    setFileName(target);
    if (!binary.empty())
        committedBinary_ = std::move(binary);
    modified_ = false;
    forgetChanges();
    return true;
}

std::vector<std::size_t> CHantoDoc::placesOf(const std::vector<const CQso*>& wanted) const
{
    std::vector<std::size_t> places;
    const std::size_t end = std::min(stored_, qsos_.size());
    // A few changed QSOs, most often the last ones logged: looked for from the end.
    if (wanted.size() <= 8) {
        for (const CQso* w : wanted)
            for (std::size_t i = end; i-- > 0;)
                if (qsos_[i].get() == w) {
                    places.push_back(i);
                    break;
                }
        return places;
    }
    std::unordered_set<const CQso*> set(wanted.begin(), wanted.end());
    for (std::size_t i = 0; i < end; ++i)
        if (set.contains(qsos_[i].get()))
            places.push_back(i);
    return places;
}

bool CHantoDoc::commitChanges()
{
    LogStore::Writes writes;
    if (headerChanged_)
        writes.emplace_back(0, encodeHeader(header));
    // Changed QSOs that have left the list meanwhile are not found, and new
    // ones are written with the tail.
    for (std::size_t i : placesOf(changed_))
        writes.emplace_back(i + 1, encodeQso(*qsos_[i]));
    for (std::size_t i = stored_; i < qsos_.size(); ++i)
        writes.emplace_back(i + 1, encodeQso(*qsos_[i]));
    std::string error;
    if (!store_->write(std::move(writes), &error)) {
        tellWriteFailed(fileName_, error);
        return false;
    }
    return true;
}

bool CHantoDoc::commitWhole(const std::string& target)
{
    if (!store_)
        store_ = std::make_unique<LogStore>();
    std::string error;
    if (!store_->replace(target, binaryLogBytes(), &error)) {
        tellWriteFailed(target, error);
        return false;
    }
    return true;
}

bool CHantoDoc::commitText(const std::string& target, const FileFormat& layout,
                           std::string& binary)
{
    // A text layout is written whole every time; its backup is the log before
    // this change in the binary layout (or, not knowing it, the log now).
    if (store_)
        store_->detach();
    binary = binaryLogBytes();
    const std::filesystem::path backup = LogStore::backupOf(target);
    const bool sameFile = absoluteFileName(target) == fileName_;
    if (!backup.empty() &&
        !writeBytes(backup.string(), sameFile && !committedBinary_.empty() ? committedBinary_ : binary,
                    false))
        return false;
    return writeBytes(target, exportBytes(*this, layout), true);
}

bool CHantoDoc::saveAs()
{
    if (qsos_.empty()) {
        showNoData();
        return false;
    }
    if (!hasDot(fileName_))
        return runExport(*this, kExportZlogBinary, ExportTarget::BecomesTheLog);
    const FileFormat& current = logLayoutForName(fileName_);
    FileDialogRequest request{"ファイルを名前を付けて保存", saveAsDialogFilter(), current.extension(),
                              std::filesystem::path(fileName_).replace_extension().string()};
    auto path = host_.saveFileDialog(request);
    if (!path)
        return false;
    if (!writeLogFile(*path, logLayoutForName(*path)))
        return false;
    setFileName(*path);
    modified_ = false;
    return true;
}

bool CHantoDoc::saveModified()
{
    if (!modified_ || qsos_.empty())
        return true;
    std::string shown = fileName_.empty() ? std::string("無題") : fileName_;
    switch (host_.messageBox(shown + " への変更を保存しますか?", Buttons::YesNoCancel,
                             Icon::Warning)) {
    case Answer::No: return true;
    case Answer::Yes:
        // A log with a name is saved to it, under the name it has on disk; only
        // an untitled log asks where to go. Either way the close goes on once
        // the QSOs are safe.
        if (hasDot(fileName_))
            return save();
        return runExport(*this, kExportZlogBinary, ExportTarget::BecomesTheLog);
    default: return false;
    }
}

// ---- profile and settings --------------------------------------------------

namespace {

std::string chosenDefinitionFile(const Settings& settings)
{
    return readText(settings, keys::ContestDefinitionFile);
}

} // namespace

void CHantoDoc::loadProfile()
{
    Profile p;
    p.callsign = readText(settings_, keys::Callsign);
    p.name = readText(settings_, keys::OperatorName);
    p.address = readText(settings_, keys::StationAddress);
    p.prov = readText(settings_, keys::PrefectureCode);
    p.city = readText(settings_, keys::CityCode);
    p.contestName = readText(settings_, keys::ContestName);
    p.sendTemplate = readText(settings_, keys::SendTemplate);
    p.cfgFile = chosenDefinitionFile(settings_);
    p.datFile = readText(settings_, keys::MultiplierFile, paths_.defaultMultiplierFile().string());
    p.contestCbr = readText(settings_, keys::CabrilloContestName);
    rules = ContestRules::forChosenFile(p.cfgFile, paths_);
    rules.setSendTemplate(p.sendTemplate);
    for (int b = 0; b < kBandSlots; ++b) {
        p.categoryRows[b] = readText(settings_, keys::BandRow.key(kBandTexts[b]), rules.defaultCategoryRow(b));
        if (b < kBandCount)
            tally.bandEnabled[b] = p.categoryRows[b].starts_with("1");
    }
    profile = std::move(p);
    header.stationCallsign = profile.callsign;
    header.contestName = profile.contestName;
    // A contest kept in UTC (the definition says so) starts its logs in UTC;
    // a log with QSOs keeps the zone its times were entered in.
    if (qsos_.empty())
        header.utc = rules.utcByDefault();
    // The multiplier table and the super-check list belong to a fresh log; with
    // QSOs counted the tally refuses, so a settings reload keeps the old tables.
    tally.loadTables(resolveDataFile(profile.datFile, paths_), paths_.dat() / "zlog.spc");
}

void CHantoDoc::reloadContestRules()
{
    profile.cfgFile = chosenDefinitionFile(settings_);
    rules = ContestRules::forChosenFile(profile.cfgFile, paths_);
    rules.setSendTemplate(profile.sendTemplate);
    if (qsos_.empty())
        header.utc = rules.utcByDefault();
}

void CHantoDoc::writeBackSettings()
{
    Settings::Batch batch(settings_);
    write(settings_, keys::Callsign, profile.callsign);
    write(settings_, keys::OperatorName, profile.name);
    write(settings_, keys::StationAddress, profile.address);
    write(settings_, keys::PrefectureCode, profile.prov);
    write(settings_, keys::CityCode, profile.city);
    write(settings_, keys::ContestName, profile.contestName);
    write(settings_, keys::SendTemplate, profile.sendTemplate);
    write(settings_, keys::ContestDefinitionFile, profile.cfgFile);
    write(settings_, keys::MultiplierFile, profile.datFile);
    write(settings_, keys::CabrilloContestName, profile.contestCbr);
    for (int b = 0; b < kBandSlots; ++b)
        write(settings_, keys::BandRow.key(kBandTexts[b]), profile.categoryRows[b]);
}

// ---- views -----------------------------------------------------------------

int CHantoDoc::addObserver(ViewObserver observer)
{
    observers_.emplace_back(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

void CHantoDoc::removeObserver(int id)
{
    std::erase_if(observers_, [id](const auto& o) { return o.first == id; });
}

void CHantoDoc::updateAllViews(int hint)
{
    for (auto& [id, observer] : observers_)
        observer(hint);
}

} // namespace hanto
