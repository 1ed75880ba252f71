#pragma once
#include <QString>
#include <libpq-fe.h>

// The functions of libpq that the server link calls, as pq().getvalue for
// PQgetvalue. libpq is loaded with the first link to a server, so a start on
// the embedded database does not load it with its TLS and Kerberos libraries.
#define UTTAK_LIBPQ_FUNCTIONS(X)                                                                                      \
    X(backendPID) X(clear) X(cmdStatus) X(connectPoll) X(connectStart) X(consumeInput) X(enterPipelineMode)          \
    X(errorMessage) X(exitPipelineMode) X(finish) X(freemem) X(getResult) X(getisnull) X(getlength) X(getvalue)      \
    X(isBusy) X(nfields) X(notifies) X(ntuples) X(pipelineSync) X(resetPoll) X(resetStart) X(resultErrorField)       \
    X(resultErrorMessage) X(resultStatus) X(sendPrepare) X(sendQueryParams) X(sendQueryPrepared)                    \
    X(setNoticeProcessor) X(setSingleRowMode) X(socket) X(status) X(transactionStatus) X(unescapeBytea)

struct Libpq {
#define UTTAK_LIBPQ_MEMBER(f) decltype(&::PQ##f) f = nullptr;
    UTTAK_LIBPQ_FUNCTIONS(UTTAK_LIBPQ_MEMBER)
#undef UTTAK_LIBPQ_MEMBER
};

// libpq, loaded on the first call; null with why in *error when it cannot be.
const Libpq* LoadLibpq(QString* error);
