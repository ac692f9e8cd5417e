#pragma once
// What the boleto and remittance runs share when choosing an office's
// receivables: the parameters that name them and the conditions those
// parameters put on CONTARECEBER (alias contrec), always bound.
#include <platform/dataset.h>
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
// A receivable not yet numbered that names another cash account is taken
// onto the run's `conta`: true when it names one, with the line that says so.
bool MudaDeConta(const QVariant& caixaConta, int conta);
QString MudouDeConta(const QString& documento, const QVariant& caixaConta, int conta);

// Sets a field of the run's boleto row.
using Gravar = std::function<void(const char* campo, const QVariant& valor)>;
// A new row at the end of the run's boleto rows, and the setter of its fields.
Gravar NovaLinha(platform::Dataset& boletos);
// A field of a title's row; null when the row has none, or it is null.
QVariant ValorDe(const platform::Dataset& titulo, const char* campo);
// The payer's address of a title's row into its boleto row (LogradSacado,
// EnderSacado, ComplEnderSacado, BairroEnderSacado, CepEnderSacado,
// EstadoSacado and the city at `municipio`): the billing address when the
// title has one, else the client's. True when it was the billing address.
bool EnderecoSacado(const platform::Dataset& titulo, const Gravar& set, const char* municipio);

// The index of the boleto rows for the order chosen: 1 the payer, 2 the
// issue date, 3 the due date, then `outras` in their order; empty for any other.
QString IndiceDaOrdem(int ordem, const QStringList& outras);

}  // namespace zuli::selecao_boleto
