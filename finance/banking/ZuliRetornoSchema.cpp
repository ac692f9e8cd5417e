// A bank return finds each title by its number: the receivables are indexed on it.
#include <platform/schema.h>

namespace {

const platform::SchemaStep passo920{
    QStringLiteral("ZuliPk"),
    920,
    "Índice das contas a receber pelo Nosso Número",
    {"CREATE INDEX IXCONTARECEBERNOSSONUMERO ON CONTARECEBER (NOSSONUMERO, CODIGOCAIXACONTA)"}};

}  // namespace
