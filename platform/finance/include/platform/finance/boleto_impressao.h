#pragma once
// The boleto page: one boleto per page, the beneficiary's receipt above and
// the bank's slip with the digitable line and the interleaved 2 of 5 barcode
// below. Printed from the rows of a boleto dataset (cdsInformBoleto's fields).
// In the financial model so that both programs print their boletos.
#include <platform/dataset.h>
#include <platform/reports.h>

#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QPainter;
class QRectF;

// The office printed as the beneficiary.
struct TnDadosEscrit {
  int Codigo = 0;
  QString Nome;
  bool TemEndereco = false;
  QString InscricaoFederal, EnderecoTipoLogradouro, EnderecoLogradouro, EnderecoNumero, EnderecoComplemento,
      EnderecoBairro, Municipio, Estado, Cep;
  // "Rua A 10, Centro - M/SC - CEP 88010-000": empty parts skipped; empty without an address.
  QString MontarEndereco() const;
};

namespace zuli::boleto {

// The office's name, federal registration and address; its establishment's
// address where it has no default address of its own.
TnDadosEscrit PegarDadosEscrit(int escritorio);

inline const QString RelatorioBoleto = QStringLiteral("ZuliRRBoletoGrafico");
inline const QString ConjuntoBoletos = QStringLiteral("cdsInformBoleto");

// A field's text, trimmed; empty for a null or missing field.
QString Txt(const platform::Dataset& ds, const char* campo);
// True for a null or missing field.
bool Nulo(const platform::Dataset& ds, const char* campo);
// The non-empty parts, trimmed, joined by `sep`.
QString Juntar(const QStringList& partes, const QString& sep);

// The field definitions of a boleto dataset, in their order.
QList<platform::FieldDef> CamposInformBoleto();

// The bars and spaces of an interleaved 2 of 5 code, narrow 1 and wide 3,
// start and stop included; empty for an odd count or a non-digit.
QVector<int> ModulosI25(const QString& digitos);
// Draws the code into `area`; FEBRABAN's size: 103 mm by 13 mm.
void DesenharI25(QPainter& p, const QRectF& area, const QString& digitos);

// The instructions box of a boleto: protest after `protesto` days (when
// above 0), then the fine and the monthly interest the cash account's row
// (TAXAMULTACONTA, TAXAJUROCONTA) sets, each only where it is not zero.
QStringList InstrucoesDaConta(const platform::Dataset& caixaConta, int protesto);

// Prints the rows of `boletos` through the report service, one page each.
// `banco` is the bank code, `agenciaCodigo` the beneficiary's agency and code
// as printed. Gives the file's path (empty when nothing was written).
QString ImprimirBoletos(const platform::Dataset& boletos, int banco, const QString& nomeBanco,
                        const QString& agenciaCodigo, const QStringList& instrucoes = {});

}  // namespace zuli::boleto
