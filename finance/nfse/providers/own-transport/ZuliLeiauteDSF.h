#pragma once
// The DSF (system 7) layout: its tables and formats, the digest of each RPS,
// its documents and what its answers say, and the query of one RPS, shared
// by the batch and the DSF transport.
#include <platform/decimal.h>
#include <platform/xml.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

#include "ZuliEnvioEmCurso.h"
#include "ZuliGerarArqRPSProprio.h"
#include "ZuliServicosConsulta.h"

namespace zuli::cancelamento {
class TnTransporteNfseDSF;
}

namespace zuli::rps::dsf {

// The first district word of the list found in the text and what follows it
// (its leading blank kept); "BAIRRO" and the whole text when none is found.
void ExtrairTipoBairroENomeBairro(const QString& bairro, QString& tipo, QString& nome);
// The federal code as a whole number; nullopt when it is not one.
std::optional<qint64> ExtrairCodigoSIAFI(const QString& codigoFederal);
QString RetirarAcentosEUpperCase(const QString& texto);

// The layout's formats of a value: two decimals with a point; filled with
// zeros to the width, never cut (a longer value is the municipality's to
// refuse); cut to the width first, as the layout counts it, then without
// accents in capitals; letters and digits only; tpDDD and tpFone, digits
// only, a number of at most 8.
QString Dec2(const platform::Decimal& v);
inline QString Dec2(const platform::Field& f) { return Dec2(f.asDecimal()); }
QString Zeros(const QString& t, int largura);
inline QString Maiusculas(const QString& t) { return RetirarAcentosEUpperCase(t); }
template <int largura = -1>
QString Maiusculas(const platform::Field& f) {
  return Maiusculas(f.asString().left(largura));
}
QString Alfanumerico(const platform::Field& f);
QString Ddd(const platform::Field& f);
QString Fone(const platform::Field& f);
// The RPS's taxes and rates, its description (left empty: the run's text
// joins it) and the phones, as rows of the invoice's fields.
std::span<const Coluna> ColunasImpostos();
QString PegarOperacao(int codigo);
QString PegarTributacao(int codigo);
// The value in cents, zero-filled on the left to the width.
QString FormatarValorAssinatura(const platform::Decimal& valor, int largura);
// The rate in its shortest form, always with a point.
QString AliquotaAtividade(const platform::Decimal& aliquota);

// What the digest of one RPS is made of.
struct PartesAssinatura {
  QString inscricaoMunicipal, serie, numero;
  QDate emissao;
  QString tributacao, situacao, tipoRecolhimento;
  platform::Decimal valor;
  QString codigoAtividade, cpfCnpjTomador;
};
QString TextoAssinatura(const PartesAssinatura& p);
// SHA-1 of the text's single-byte bytes, in lower-case hexadecimal.
QString CalcularHashSHA1(const QString& texto);

// The batch's document: the root with the layout's prefixes and schema
// location, its header (what is known once every RPS is in left empty) and
// its Lote, returned.
platform::XmlNode MontarLote(platform::TnXMLDocument& documento, const QString& remetente, const QString& razao);
// What the header says of the RPS in the batch: the place of the last one, zero-filled to 4.
struct Totais {
  QString codCidade;
  QDateTime inicio, fim;
  int qtd = 0;
  platform::Decimal total;
  // One more RPS of that date and value.
  void Somar(const QDateTime& emissao, const platform::Decimal& valor);
};
void FecharCabecalho(platform::XmlNode raiz, const Totais& t);
// The batch's text as its file holds it: its lines ended in CR LF, the last one too.
QString TextoDoLote(const platform::XmlNode& raiz);

// A batch's send through the DSF transport: its values set, the call made, its answer.
struct Envio {
  QString ambiente, url, cnpj, codCidade, certificado, lote;
};
QString Enviar(zuli::cancelamento::TnTransporteNfseDSF& transporte, const Envio& e);

// Where the batch files of the program are kept: the "NfsePastaDados"
// setting, else the user's writable data folder; "NFSe/Geradas" below it.
QString PastaGeradas();

// The query of one RPS of the office's batch (ReqConsultaNFSeRPS), unsigned.
QString PedidoConsultaRps(const QString& codCidade, const QString& cnpj, const QString& inscricao, qint64 numero);
// The cancellation of one NFS-e (ReqCancelamentoNFSe), unsigned.
QString PedidoCancelamento(const QString& codCidade, const QString& cnpj, const QString& inscricao, const QString& nfse,
                           const QString& verificacao);
// What RetornoConsultaNFSeRPS says of RPS `numero`: its NFS-e; only the
// service's errors is no such RPS; anything else, unknown.
RespostaRps LerRespostaConsultaRps(const QString& resposta, int escritorio, qint64 numero, const QString& serie);
// The office's query of a send left without an answer, RPS by RPS, logged in `pastaLog`.
std::function<RespostaRps(qint64 numero)> ConsultaPorRps(const EnvioEmCurso& envio, const QString& pastaLog);

// One call of the LoteRps port: the request with its Lote signed, posted as
// `c` says; the answer's text. Nothing without the port.
std::optional<QString> ChamarPorta(const QString& pedido, const zuli::nfse::ConfigServicoWsdl& c);

// What RetornoEnvioLoteRPS says: its header's second element Sucesso, its third the protocol.
struct RespostaEnvio {
  enum Situacao { Ilegivel, Recusado, Aceito } situacao = Ilegivel;
  QString protocolo;
};
RespostaEnvio LerRespostaEnvio(const QString& resposta);

}  // namespace zuli::rps::dsf
