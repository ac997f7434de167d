/*
 * Maps errno values and getaddrinfo return codes onto NetError, and NetError onto the text shown
 * to the user. Each table is a plain array searched in order, and the first matching entry wins.
 * failureOfResolver hands EAI_SYSTEM on to the errno table, and any code neither table names still
 * produces a text that carries its number.
 */
#include "net/NetErrors.h"

#include <cerrno>
#include <cstdio>
#include <netdb.h>
#include <utility>

namespace hanto::net {
namespace {

// Pairs one NetError with its display text.
struct ErrorText {
    NetError error;
    const char* text;
};

// netErrorText scans this in order; an error with no entry here falls through to the numbered
// text.
constexpr ErrorText kErrorTexts[] = {
    {NetError::Interrupted, "割り込み"},
    {NetError::AccessDenied, "アクセス拒否"},
    {NetError::BadAddress, "アドレス不良"},
    {NetError::InvalidArgument, "無効な引数"},
    {NetError::TooManyOpenFiles, "ファイルの開きすぎ"},
    {NetError::WouldBlock, "ブロック中"},
    {NetError::InProgress, "既に実行中"},
    {NetError::AlreadyInProgress, "既に動作中"},
    {NetError::NotASocket, "無効なソケット"},
    {NetError::DestinationRequired, "Destアドレスが必要"},
    {NetError::MessageTooLong, "メッセージが長すぎ"},
    {NetError::WrongProtocolType, "無効なプロトコルタイプ"},
    {NetError::BadProtocolOption, "無効なプロトコルオプション"},
    {NetError::ProtocolNotSupported, "サポートしていないプロトコル"},
    {NetError::SocketTypeNotSupported, "サポートしていないソケットタイプ"},
    {NetError::OperationNotSupported, "サポートしていないオペレーション"},
    {NetError::ProtocolFamilyNotSupported, "サポートしていないプロトコルファミリ"},
    {NetError::AddressFamilyNotSupported, "このプロトコルではそのアドレスはサポートしていない"},
    {NetError::AddressInUse, "アドレスは使用中"},
    {NetError::AddressNotAvailable, "無効なアドレス"},
    {NetError::NetworkDown, "ネットワークがダウン"},
    {NetError::NetworkUnreachable, "ネットワークが到達できない"},
    {NetError::NetworkReset, "ネットワークのリセット"},
    {NetError::ConnectionAborted, "接続中断"},
    {NetError::ConnectionReset, "接続のリセット"},
    {NetError::OutOfMemory, "メモリ不足"},
    {NetError::AlreadyConnected, "既に接続中"},
    {NetError::NotConnected, "ソケットが接続していない"},
    {NetError::AlreadyClosed, "既に閉じたソケット"},
    {NetError::TimedOut, "タイムアウト"},
    {NetError::ConnectionRefused, "接続拒否"},
    {NetError::HostDown, "ホストのダウン"},
    {NetError::HostUnreachable, "ホストに到達できない"},
    {NetError::TooManyProcesses, "プロセスが多すぎ"},
    {NetError::NetworkNotReady, "ネットワークサブシステムが準備できない"},
    {NetError::VersionNotSupported, "サポートしていないWinsockのバージョン"},
    {NetError::NotInitialised, "初期化していない"},
    {NetError::ClosedByPeer, "正しい切断"},
    {NetError::HostNotFound, "ホストが見つからない"},
    {NetError::TryAgain, "トライアゲン"},
    {NetError::NoRecovery, "復旧不能なエラー"},
    {NetError::NoData, "データがない"},
};

// Several errno values share one NetError: EPERM and EACCES both give AccessDenied, EBADF gives
// NotASocket, and EPIPE and ESHUTDOWN both give AlreadyClosed.
constexpr std::pair<int, NetError> kErrnoErrors[] = {
    {EINTR, NetError::Interrupted},
    {EACCES, NetError::AccessDenied},
    {EPERM, NetError::AccessDenied},
    {EFAULT, NetError::BadAddress},
    {EINVAL, NetError::InvalidArgument},
    {EMFILE, NetError::TooManyOpenFiles},
    {ENFILE, NetError::TooManyOpenFiles},
    {EWOULDBLOCK, NetError::WouldBlock},
    {EAGAIN, NetError::WouldBlock},
    {EINPROGRESS, NetError::InProgress},
    {EALREADY, NetError::AlreadyInProgress},
    {ENOTSOCK, NetError::NotASocket},
    {EBADF, NetError::NotASocket},
    {EDESTADDRREQ, NetError::DestinationRequired},
    {EMSGSIZE, NetError::MessageTooLong},
    {EPROTOTYPE, NetError::WrongProtocolType},
    {ENOPROTOOPT, NetError::BadProtocolOption},
    {EPROTONOSUPPORT, NetError::ProtocolNotSupported},
    {ESOCKTNOSUPPORT, NetError::SocketTypeNotSupported},
    {EOPNOTSUPP, NetError::OperationNotSupported},
    {EPFNOSUPPORT, NetError::ProtocolFamilyNotSupported},
    {EAFNOSUPPORT, NetError::AddressFamilyNotSupported},
    {EADDRINUSE, NetError::AddressInUse},
    {EADDRNOTAVAIL, NetError::AddressNotAvailable},
    {ENETDOWN, NetError::NetworkDown},
    {ENETUNREACH, NetError::NetworkUnreachable},
    {ENETRESET, NetError::NetworkReset},
    {ECONNABORTED, NetError::ConnectionAborted},
    {ECONNRESET, NetError::ConnectionReset},
    {ENOBUFS, NetError::OutOfMemory},
    {ENOMEM, NetError::OutOfMemory},
    {EISCONN, NetError::AlreadyConnected},
    {ENOTCONN, NetError::NotConnected},
    {ESHUTDOWN, NetError::AlreadyClosed},
    {EPIPE, NetError::AlreadyClosed},
    {ETIMEDOUT, NetError::TimedOut},
    {ECONNREFUSED, NetError::ConnectionRefused},
    {EHOSTDOWN, NetError::HostDown},
    {EHOSTUNREACH, NetError::HostUnreachable},
    {EUSERS, NetError::TooManyProcesses},
};

constexpr std::pair<int, NetError> kResolverErrors[] = {
    {EAI_NONAME, NetError::HostNotFound},
    {EAI_AGAIN, NetError::TryAgain},
    {EAI_FAIL, NetError::NoRecovery},
#ifdef EAI_NODATA
    {EAI_NODATA, NetError::NoData},
#endif
    {EAI_MEMORY, NetError::OutOfMemory},
    {EAI_FAMILY, NetError::AddressFamilyNotSupported},
};

} // namespace

std::string netErrorText(NetFailure failure)
{
    for (const ErrorText& e : kErrorTexts)
        if (e.error == failure.error)
            return e.text;
    // For errno 9999, failureOfErrno gives {Unnamed, 9999}; Unnamed has no table entry, so the
    // text comes out with "(9999)" in it.
    char buf[64];
    std::snprintf(buf, sizeof buf, "未知のWSAエラー(%d)", failure.systemCode);
    return buf;
}

NetFailure failureOfErrno(int error)
{
    for (const auto& [posix, named] : kErrnoErrors)
        if (posix == error)
            return named;
    // An unlisted errno keeps its number so the fallback text can show it.
    return {NetError::Unnamed, error};
}

NetFailure failureOfResolver(int error)
{
    // EAI_SYSTEM puts the cause in errno; start() calls this on the lookup thread right after
    // getaddrinfo, and errno belongs to the calling thread, so the value is the one getaddrinfo
    // set.
    if (error == EAI_SYSTEM)
        return failureOfErrno(errno);
    for (const auto& [resolver, named] : kResolverErrors)
        if (resolver == error)
            return named;
    // Any other resolver code is reported as NoRecovery.
    return NetError::NoRecovery;
}

// Reads errno as it stands, so it must be called before anything else on this thread changes
// errno.
std::string lastErrorText() { return netErrorText(failureOfErrno(errno)); }

} // namespace hanto::net
