#pragma once
// What the boleto and remittance runs share when choosing an office's
// receivables: the parameters that name them and the conditions those
// parameters put on CONTARECEBER (alias contrec), always bound.
#include <platform/params.h>

#include <QString>
#include <QVariantList>

#include <functional>

namespace zuli::selecao_boleto {

using Adicionar = std::function<void(platform::ParamDef)>;
using Texto = std::function<QString(const char*)>;

// Adds each parameter at the next position of the form, in the order given.
Adicionar EmSequencia(platform::TnpqPowerParam& params);

// pCodigoEscrit, pCodigoCaixaConta, pFiltroCliente, pCodigoCliente.
void ParametrosEscritorioConta(const Adicionar& add);
// pSerieNS, pNotaInicial, pNotaFinal.
void ParametrosNota(const Adicionar& add);
// pNumeroDctoInicial, pNumeroDctoFinal.
void ParametrosDocumento(const Adicionar& add);
// pProtesto: days before protest, 0 to 99.
platform::ParamDef ParametroProtesto();

// The columns and joins both boleto runs read; `colunas` and `juncoes` add theirs.
QString SelecaoTitulos(const QString& colunas, const QString& juncoes);
// The client filter (contracts on the run's cash account), the client list,
// the series, the invoice range and the title-number range.
void FiltrosComuns(QString& sql, QVariantList& binds, const Texto& texto, int codigoCaixaConta);

// A receivable numbered on another cash account is that account's title: a
// run of `conta` leaves it out, never renumbers or moves it. One not yet
// numbered, or numbered on no account, is anybody's.
bool DeOutraConta(const QVariant& nossoNumero, const QVariant& caixaConta, int conta);
// The line that names such a receivable and its account.
QString DeixadoDeFora(const QString& documento, const QVariant& caixaConta);

}  // namespace zuli::selecao_boleto
