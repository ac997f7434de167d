#pragma once
// The log document: the ordered QSO list and everything derived from it, the
// header values of the log file, the operator's profile, and the file commands.
#include "platform/AppPaths.h"
#include "platform/Events.h"
#include "contest/ContestRules.h"
#include "contest/Tally.h"
#include "formats/CabrilloHeader.h"
#include "formats/JarlLogWriter.h"
#include "formats/LogReaders.h"
#include "log/CQso.h"
#include "log/LoadMode.h"
#include "log/LogHeader.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hanto {

class Host;
class LogStore;
class Settings;
struct FileFormat;

// Values from "Profile" and "Category" of the settings file (CP932 bytes).
struct Profile {
    std::string callsign = "N0CALL";
    std::string name;
    std::string address;
    std::string prov = "36";
    std::string city = "36006";
    std::string contestName;   // "Test"
    std::string sendTemplate = "$V$P";
    std::string cfgFile;
    std::string datFile;
    std::string contestCbr;
    // Twelve comma-separated integers per band key and "sum"; the first is the
    // band-valid flag.
    std::array<std::string, kBandSlots> categoryRows;
};

// Duplicate check list and analysis settings kept with the document.
struct OutputSettings {
    int stationsPerLine = 8;
    int charactersPerStation = 8;
    bool showPortable = true;
    std::string analysisMultiplierFile;
    std::array<bool, 12> analysisChoices{true, false, false, false, true, false,
                                         false, false, false, true, true, true};
};

class CHantoDoc {
public:
    using QsoList = std::vector<std::unique_ptr<CQso>>;

    CHantoDoc(Host& host, Settings& settings, AppPaths paths);
    // Writes the last log's name and the profile back to the settings file.
    ~CHantoDoc();
    CHantoDoc(const CHantoDoc&) = delete;
    CHantoDoc& operator=(const CHantoDoc&) = delete;

    // ---- the QSO list ------------------------------------------------------
    std::size_t count() const { return qsos_.size(); }
    bool empty() const { return qsos_.empty(); }
    CQso& qso(std::size_t index) { return *qsos_[index]; }
    const CQso& qso(std::size_t index) const { return *qsos_[index]; }
    const QsoList& qsos() const { return qsos_; }
    // Reordering the list in place (sorts) keeps the tally valid: it does not
    // depend on list order. The next commit writes the whole file.
    QsoList& qsoListForReorder()
    {
        rewrite_ = true;
        return qsos_;
    }

    // Every QSO put into the list is counted in right after; every QSO that
    // leaves it or changes in place is counted out before.
    void countIn(CQso& qso)
    {
        tally.countIn(qso);
        tellListener(QsoEvent::Added, &qso);
    }
    void countOut(CQso& qso)
    {
        tally.countOut(qso);
        tellListener(QsoEvent::Removed, &qso);
    }
    // A QSO changed in place: taken out before, put back after with the token.
    std::uint64_t takeOut(CQso& qso) { return tally.takeOut(qso); }
    void putBack(CQso& qso, std::uint64_t token)
    {
        tally.putBack(qso, token);
        tellListener(QsoEvent::Changed, &qso);
    }

    // Hears of each QSO the list gains, loses or changes in place, and of the
    // list being emptied (the QSO is null then), right after the tally counted
    // it: for running figures kept beside the tally, such as the rate window.
    // A removed QSO's record is about to go; it is only a key by then.
    enum class QsoEvent { Added, Removed, Changed, Cleared };
    using QsoListener = std::function<void(QsoEvent, const CQso*)>;
    void setQsoListener(QsoListener listener) { qsoListener_ = std::move(listener); }

    CQso& appendQso(std::unique_ptr<CQso> qso);
    // Inserts so that the new QSO becomes row `index` (0 = first).
    CQso& insertQsoAt(std::size_t index, std::unique_ptr<CQso> qso);
    // Inserts after the QSO at `position` (-1: at the head).
    CQso& insertQso(int position, std::unique_ptr<CQso> qso);
    // Tells the main frame (QsoDeleted with `origin`), unlinks, counts out, destroys.
    void deleteQso(std::size_t index, Origin origin = Origin::Log);
    // Counts the QSO out, applies `change`, counts it in again.
    void changeQso(std::size_t index, const std::function<void(CQso&)>& change);
    // A QSO of the list whose fields were changed directly; the next commit
    // writes it.
    void noteChanged(const CQso& qso);
    // The header values changed; the next commit writes the header.
    void noteHeaderChanged();

    // Puts every change made since the last commit into the log file, before
    // the operator or the network sees it: a new QSO is appended, a changed
    // one written over its old place, anything that moved records (a delete,
    // an insert, a sort) writes the whole file. The backup keeps the log as it
    // was before the change. An untitled log is named in the bak folder first,
    // as Save does. False, with the operator told, when the disk refused; the
    // log stays modified and the next commit tries again. The record
    // operations above only mark what changed; the commands commit.
    bool commit();
    // The QSO edit dialog; false when nothing changed (locked QSO or cancel).
    bool editQso(std::size_t index);

    void setAllSentNumbers(const std::string& text);
    void copyNumberToMulti(int cutTail, bool digitsOnly);
    bool findSameQso(const CQso& qso) const;

    // Tools menu dialogs.
    void bulkChangeSentNumber();
    void numberToMultiCommand();

    // Contest commands (bodies in CHantoDocContest.cpp): View menu sort, "DUPE
    // QSOの削除" (marks rows in `selected`), contest data dialog and import.
    bool sortLog(unsigned key);
    std::size_t selectDuplicateRecords(std::vector<bool>& selected);
    bool editContestData();
    bool importContestData();
    // The running totals against a recount of the log: the differences, none
    // when they agree. Debug builds also stop on a difference in verifyTally().
    std::vector<std::string> checkTallyConsistency() const;
    void verifyTally() const;

    // ---- file commands -----------------------------------------------------
    void newLog();
    void closeLog();
    // The file dialog, then Open; the file's path when one was read (the log's
    // own name may differ: see load()).
    std::optional<std::string> openLog();
    void appendLog();
    // Reads a file in the given mode; false when nothing could be read. Open
    // names the log after a zLog file; a Cabrillo, ADIF or CSV file gives the
    // same name with ".zlo" (untitled when that exists), so a save never
    // writes the binary log over another program's file.
    bool load(const std::string& path, LoadMode mode);
    bool save();
    bool saveAs();
    // Asked before a log window or the program closes; true lets closing go on.
    bool saveModified();

    // Adds a QSO read from a file: in merge mode only when the log does not
    // already hold an equal QSO (QSOs added earlier in the same merge count).
    // A QSO from a file without points and multipliers gets them as the
    // console would have given them: the multiplier from its received number,
    // new on its band or not, a dupe worth nothing.
    void addLoadedQso(std::unique_ptr<CQso> qso, LoadMode mode);
    // Runs a text reader into the log; the header values it found replace the
    // log's own only when the file is opened. Returns the number of records the
    // reader had to leave out.
    using TextLogReader = std::function<TextLogHeader(const QsoSink&)>;
    std::size_t addTextLog(const TextLogReader& read, LoadMode mode);
    // Runs the format's reader over a file's bytes into the log, as addTextLog.
    std::size_t readLogFile(const FileFormat& format, std::string_view bytes, int fileYear,
                            LoadMode mode);
    std::string binaryLogBytes() const;
    // Writes `path` in the log layout `format` through a temporary file; on
    // failure the message tells the operator and false is returned.
    bool writeLogFile(const std::string& path, const FileFormat& format);

    // The contest's total score: the rules' formula over the bands that score,
    // with the log header's station coefficient.
    std::int64_t totalScore() const { return rules.totalScore(tally, header.coefficient); }

    // ---- document state ----------------------------------------------------
    bool isModified() const { return modified_; }
    // Marking the log modified from outside says nothing of what changed: the
    // next commit writes the whole file.
    void setModified(bool modified = true)
    {
        modified_ = modified;
        if (modified)
            rewrite_ = true;
    }
    const std::string& fileName() const { return fileName_; }
    // The name is kept absolute: it is stored as the last log and in the recent
    // list, and the program may be started from another folder next time.
    void setFileName(const std::string& name);
    bool isUntitled() const { return fileName_.empty(); }

    // Empties the log (list, totals, header), as New does, without asking.
    void clearLog();
    void loadProfile();
    // Rebuilds the contest rules from the definition file recorded in
    // "Category"/"CfgFile" (a contest chosen on the category page), keeping
    // the sent-number template of the profile.
    void reloadContestRules();
    void writeBackSettings();

    // Views register here; `hint` 0 means a change without a hint.
    using ViewObserver = std::function<void(int hint)>;
    int addObserver(ViewObserver observer);
    void removeObserver(int id);
    void updateAllViews(int hint = 0);

    void setEventSink(EventSink* sink) { frame_ = sink; }
    Host& host() const { return host_; }
    Settings& settings() { return settings_; }
    const AppPaths& paths() const { return paths_; }

    Tally tally;
    ContestRules rules;
    LogHeader header;
    Profile profile;
    OutputSettings output;
    // Values of the last Cabrillo dialog, used by the Cabrillo export.
    CabrilloHeader cabrillo;
    // Values of the JARL summary sheet (UTF-8), used by the JARL export.
    JarlSummary jarl;

private:
    class MergeIndex;
    bool askDiscardLog();
    std::string untitledSaveName() const;
    // Tells why a recognised file is not read; false when it can be read.
    bool refuseUnreadable(const std::string& path, int detected);
    bool writeBytes(const std::string& path, std::string_view bytes, bool durable);
    void showNoData();
    void tellListener(QsoEvent event, const CQso* qso)
    {
        if (qsoListener_)
            qsoListener_(event, qso);
    }
    bool commitChanges();
    bool commitWhole(const std::string& target);
    bool commitText(const std::string& target, const FileFormat& layout, std::string& binary);
    void tellWriteFailed(const std::string& path, const std::string& error);
    std::vector<std::size_t> placesOf(const std::vector<const CQso*>& wanted) const;
    void forgetChanges();
    void keepInStep(const std::string& path, const FileFormat* format, std::size_t wholeBytes);

    Host& host_;
    Settings& settings_;
    AppPaths paths_;
    EventSink* frame_ = nullptr;
    QsoList qsos_;
    bool modified_ = false;
    std::string fileName_;
    std::vector<std::pair<int, ViewObserver>> observers_;
    int nextObserverId_ = 1;
    std::unique_ptr<MergeIndex> mergeIndex_;
    QsoListener qsoListener_;
    // Set while a file whose records carry no multiplier (Cabrillo, ADIF) is
    // read: each QSO is scored by the contest's rules as it comes in.
    bool scoreLoaded_ = false;
    std::size_t tornBytes_ = 0;
    bool checkEntries_ = false;   // records read now must pass the record check
    std::size_t refused_ = 0;

    // The log file as the last commit left it.
    std::unique_ptr<LogStore> store_;
    std::size_t stored_ = 0;         // QSOs at the head of the list that are in the file
    bool rewrite_ = true;            // the file must be written whole
    bool headerChanged_ = false;
    std::vector<const CQso*> changed_;   // QSOs in the file changed in place
    // A log kept in a text layout: its last committed state in the binary
    // layout, for the backup.
    std::string committedBinary_;
};

} // namespace hanto
