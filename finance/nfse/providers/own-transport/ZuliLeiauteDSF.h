#pragma once
// The DSF (system 7) layout: its tables, the digest of each RPS and the
// query of one RPS, shared by the batch and the DSF transport.
#include <platform/decimal.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ZuliEnvioEmCurso.h"
#include "ZuliServicosConsulta.h"

namespace zuli::rps::dsf {

extern const QString kNsLote;
extern const QString kNsTipos;
extern const QString kSchemaLocation;

QStringList PegarTiposBairro();
// The first district word of the list found in the text and what follows it
// (its leading blank kept); "BAIRRO" and the whole text when none is found.
void ExtrairTipoBairroENomeBairro(const QString& bairro, QString& tipo, QString& nome);
// The federal code as a whole number; nullopt when it is not one.
std::optional<qint64> ExtrairCodigoSIAFI(const QString& codigoFederal);
QString RetirarAcentosEUpperCase(const QString& texto);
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

// Where the batch files of the program are kept: the "NfsePastaDados"
// setting, else the user's writable data folder; "NFSe/Geradas" below it.
QString PastaGeradas();

// The query of one RPS of the office's batch (ReqConsultaNFSeRPS), unsigned.
QString PedidoConsultaRps(const QString& codCidade, const QString& cnpj, const QString& inscricao, qint64 numero);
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
