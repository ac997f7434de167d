/*
 * Translates socket and resolver failures into Winsock numbers and then into the display texts of
 * kErrorTexts. POSIX errno values go through kErrnoCodes and getaddrinfo codes through a switch,
 * and both land on numbers that wsaErrorText looks up. lastErrorText chains the errno path for the
 * calling thread.
 */
#include "net/WsaErrors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <netdb.h>
#include <utility>

namespace hanto::net {
namespace {

struct ErrorText {
    int code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {10004, "割り込み"},
    {10013, "アクセス拒否"},
    {10014, "アドレス不良"},
    {10022, "無効な引数"},
    {10024, "ファイルの開きすぎ"},
    {10035, "ブロック中"},
    {10036, "既に実行中"},
    {10037, "既に動作中"},
    {10038, "無効なソケット"},
    {10039, "Destアドレスが必要"},
    {10040, "メッセージが長すぎ"},
    {10041, "無効なプロトコルタイプ"},
    {10042, "無効なプロトコルオプション"},
    {10043, "サポートしていないプロトコル"},
    {10044, "サポートしていないソケットタイプ"},
    {10045, "サポートしていないオペレーション"},
    {10046, "サポートしていないプロトコルファミリ"},
    {10047, "このプロトコルではそのアドレスはサポートしていない"},
    {10048, "アドレスは使用中"},
    {10049, "無効なアドレス"},
    {10050, "ネットワークがダウン"},
    {10051, "ネットワークが到達できない"},
    {10052, "ネットワークのリセット"},
    {10053, "接続中断"},
    {10054, "接続のリセット"},
    {10055, "メモリ不足"},
    {10056, "既に接続中"},
    {10057, "ソケットが接続していない"},
    {10058, "既に閉じたソケット"},
    {10060, "タイムアウト"},
    {10061, "接続拒否"},
    {10064, "ホストのダウン"},
    {10065, "ホストに到達できない"},
    {10067, "プロセスが多すぎ"},
    {10091, "ネットワークサブシステムが準備できない"},
    {10092, "サポートしていないWinsockのバージョン"},
    {10093, "初期化していない"},
    {10101, "正しい切断"},
    {11001, "ホストが見つからない"},
    {11002, "トライアゲン"},
    {11003, "復旧不能なエラー"},
    {11004, "データがない"},
};

// Several errno values share one number. Where two names have the same value on a system, the
// first matching pair wins.
constexpr std::pair<int, int> kErrnoCodes[] = {
    {EINTR, 10004},          {EACCES, 10013},         {EPERM, 10013},
    {EFAULT, 10014},         {EINVAL, 10022},         {EMFILE, 10024},
    {ENFILE, 10024},         {EWOULDBLOCK, 10035},    {EAGAIN, 10035},
    {EINPROGRESS, 10036},    {EALREADY, 10037},       {ENOTSOCK, 10038},
    {EBADF, 10038},          {EDESTADDRREQ, 10039},   {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},     {ENOPROTOOPT, 10042},    {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},   {EADDRINUSE, 10048},     {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},       {ENETUNREACH, 10051},    {ENETRESET, 10052},
    {ECONNABORTED, 10053},   {ECONNRESET, 10054},     {ENOBUFS, 10055},
    {ENOMEM, 10055},         {EISCONN, 10056},        {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},      {EPIPE, 10058},          {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061},   {EHOSTDOWN, 10064},      {EHOSTUNREACH, 10065},
    {EUSERS, 10067},
};

} // namespace

std::string wsaErrorText(int code)
{
    // Linear search. A number missing from the table gets the generic text with the number
    // formatted into a 64-byte buffer.
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code)
            return e.text;
    char buf[64];
    std::snprintf(buf, sizeof buf, "未知のWSAエラー(%d)", code);
    return buf;
}

int wsaCodeOfErrno(int error)
{
    for (const auto& [posix, code] : kErrnoCodes)
        if (posix == error)
            return code;
    // An unmatched errno is returned unchanged and is then looked up as if it were a Winsock
    // number.
    return error;
}

int wsaCodeOfResolver(int error)
{
    switch (error) {
    case EAI_NONAME: return 11001;
    case EAI_AGAIN: return 11002;
    case EAI_FAIL: return 11003;
#ifdef EAI_NODATA
    case EAI_NODATA: return 11004;
#endif
    case EAI_MEMORY: return 10055;
    case EAI_FAMILY: return 10047;
    // EAI_SYSTEM puts the cause in errno, so this must run before anything else can change errno.
    case EAI_SYSTEM: return wsaCodeOfErrno(errno);
    // Any other resolver code is reported like EAI_FAIL.
    default: return 11003;
    }
}

// Reads errno at call time, so it must be called straight after the failing call, before other
// library calls overwrite errno.
std::string lastErrorText() { return wsaErrorText(wsaCodeOfErrno(errno)); }

} // namespace hanto::net
