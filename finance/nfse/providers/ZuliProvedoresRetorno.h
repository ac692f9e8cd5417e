#pragma once
// How a process provider's answers are read, as rows: the reply's element,
// its message lists by preference and how a message becomes a line, the
// NFS-e list and each value by name or by position, where the series comes
// from and how the NFS-e file is kept. One reader per answer (send,
// situation, batch) reads any row: an answer without its element is
// "Resposta não reconhecida.", and a batch answer counts as success only with
// at least one NFS-e whose number and verification code came.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QString>
#include <QStringList>

namespace zuli::nfse::provedores {

// A value under its element: the first element of that name (a child, or
// anywhere below when `abaixo`), or with `posicao` set the child at that place.
struct CampoRetorno {
  QString nome{};
  int posicao = -1;
  bool abaixo = false;
  bool aparar = false;
  QString Texto(const platform::XmlNode& no) const;
  platform::XmlNode Em(const platform::XmlNode& no) const;
};

// How one message becomes a line: the named parts present (in that order),
// else the values of its children, at most `primeiras` when set; " - " between.
// With `rotulos` (one per part) each part is looked for anywhere below,
// trimmed, left out when empty and written after its label.
struct RegraMensagem {
  QStringList partes{};
  int primeiras = 0;
  QStringList rotulos{};
  QString Linha(const platform::XmlNode& mensagem) const;
};

enum class SerieRetorno { Resposta, Protocolo };
enum class ArquivoNfse {
  Resposta,     // the answer as read, in UTF-8
  CompNfseIso,  // each InfNfse as a tcCompNfse of an ISO-8859-1 ArrayOfTcCompNfse
};

struct MapaRetorno {
  // The reply's element, the first of these found anywhere in the answer.
  QStringList raizes;
  // Empty elements taken away before reading.
  bool limpar = false;
  // The message lists by preference; the first with children is the refusal.
  QStringList listasMensagens{QStringLiteral("ListaMensagemRetorno")};
  // A list anywhere below the reply's element, not only a child of it.
  bool mensagensAbaixo = false;
  RegraMensagem regra{};
  // Batch answers: the list whose children are the NFS-e; empty: every
  // `inf` element anywhere in the reply.
  QString listaNfse = QStringLiteral("ListaNfse");
  CampoRetorno inf{QStringLiteral("InfNfse"), -1, true};
  CampoRetorno numero{QStringLiteral("Numero")};
  CampoRetorno codigo{QStringLiteral("CodigoVerificacao")};
  CampoRetorno data{QStringLiteral("DataEmissao")};
  CampoRetorno rps{QStringLiteral("IdentificacaoRps")};
  CampoRetorno rpsNumero{QStringLiteral("Numero")};
  CampoRetorno rpsSerie{QStringLiteral("Serie"), -1, false, true};
  // "0042" is RPS 42; a number that is none refuses the entry.
  bool rpsInteiro = false;
  // An entry without its RPS is passed over, not refused.
  bool ignorarSemRps = false;
  SerieRetorno serie = SerieRetorno::Protocolo;
  ArquivoNfse arquivo = ArquivoNfse::Resposta;
  // The issue date as the answer wrote it, not read as a date.
  bool dataComoVeio = false;
  // Situation answers: the situation's element, anywhere below.
  QString situacao = QStringLiteral("Situacao");
  // Empty elements taken away before the reply's element is looked for, and
  // the texts of an answer without it (batch, situation; empty: "Resposta
  // não reconhecida."); a situation answer without its element is one too.
  bool limparAntes = false;
  const char* ilegivelLote = nullptr;
  const char* ilegivelSituacao = nullptr;
  // Send answers: the protocol, date and batch number, anywhere below.
  QString protocolo = QStringLiteral("Protocolo");
  QString dataRecebimento = QStringLiteral("DataRecebimento");
  QString numeroLote = QStringLiteral("NumeroLote");
};

// What a batch answer is read for.
struct ConsultaRetorno {
  int codigoEscrit = 0;
  int lote = 0;
  QString pasta;           // where the NFS-e file goes
  QString serieProtocolo;  // the protocol row's series
};

// The plain ABRASF 1.00 answers (ConsultarLoteRpsResposta/Result and the
// situation's), as the core reads them.
extern const MapaRetorno kMapaAbrasf10;
extern const MapaRetorno kMapaAbrasf10Situacao;

platform::TRetornoWS LerRetornoLote(const MapaRetorno& mapa, const QString& xml, const ConsultaRetorno& consulta);
platform::TRetornoWS LerRetornoSituacao(const MapaRetorno& mapa, const QString& xml, int lote);
// A send answer: accepted with a protocol, or its messages. `loteResposta`
// receives the batch number the answer names, for the caller to compare.
platform::TRetornoWS LerRetornoEnvio(const MapaRetorno& mapa, const QString& xml, int lote, QString* loteResposta);

}  // namespace zuli::nfse::provedores
