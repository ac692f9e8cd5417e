#pragma once
// The contract between the NFS-e adapters and the providers' small objects:
// a generator, a transmitter, a query and a canceller, each with one Exec from
// a request record to a response record, the summary of an issued NFS-e and
// the readers of ABRASF-style answers the providers share.
#include <platform/dataset.h>
#include <platform/nfse.h>
#include <platform/progresso_padrao.h>
#include <platform/xml.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zuli::nfse {

// One issued NFS-e.
struct TnNfseResumo {
  QString NfseNumero;
  int NumeroNS = 0;
  QString SerieNS;
  QString CodigoVerif;
  QDateTime DataEmissao;
  QDateTime DataCancelamento;  // null: not cancelled
  QString CodigoVerifCancel;
  QString Status;
  QString GetDescricao() const;
};
using TnNfseResumoArray = QList<TnNfseResumo>;

// The columns of a batch's RPS row, bound by name (case ignored): each member
// is the column itself, read on the current row and written in place by the
// adapter. The dataset keeps and owns one per dataset: Map<TnMapperRps>().
struct TnMapperRps {
#define X(tipo, membro, coluna, tamanho) platform::Field* membro = nullptr;
#include "ZuliNfseMapperRps.inc"
#undef X
  static const platform::FieldMapper<TnMapperRps>& MapearFields();
  // The definitions of an RPS dataset's columns.
  static QList<platform::FieldDef> Colunas();
};

// The columns of an invoice's item rows (a detail of the RPS dataset).
struct TnMapperItensNota {
#define X(tipo, membro, coluna, tamanho) platform::Field* membro = nullptr;
#include "ZuliNfseMapperItens.inc"
#undef X
  static const platform::FieldMapper<TnMapperItensNota>& MapearFields();
  static QList<platform::FieldDef> Colunas();
};

struct TnGeradorLoteRequest {
  int CodigoEscrit = 0;
  int Cancelamento = 0;  // 1: the generator answers in RetornoCancelamento
  platform::Dataset* CdsItensNota = nullptr;
  platform::Dataset* CdsRps = nullptr;
  // Null: the datasets' own mappers.
  const TnMapperRps* MapperRps = nullptr;
  const TnMapperItensNota* MapperItensNota = nullptr;
  bool SomenteGeracao = false;
  const platform::TCfgNfse* CfgNfse = nullptr;
  QString PathArquivo;
  QString ParObservacao;
  // Where the generator reports its progress; null: nowhere.
  platform::InProgresso* Progresso = nullptr;
};

struct TnGeradorLoteResponse {
  QStringList Avisos;
  QStringList Erros;
  QString LoteGerado;
  QString ExtensaoArquivo;  // empty: "xml"
  platform::TRetornoWS RetornoCancelamento;
  QStringList Arquivos;  // the files the generator wrote itself, named in the run's messages
  void AddAviso(const QString& aviso) { Avisos << aviso; }
  void AddErro(const QString& erro) { Erros << erro; }
  // Empties the warnings and the problems only.
  void Init() {
    Avisos.clear();
    Erros.clear();
  }
};

struct TnTransmitidorLoteRequest {
  int NumeroNsInicial = 0, NumeroNsFinal = 0;
  QString Serie;
  int NumeroLote = 0;
  QString Lote;
  const platform::TCfgNfse* CfgNfse = nullptr;
  QString PastaLog;
  QString Certificado;
  int QtdeRPSGerados = 0;
  platform::InProgresso* Progresso = nullptr;
};

struct TnTransmitidorLoteResponse {
  QString Protocolo;  // empty: not accepted
  QStringList Erros;
  TnNfseResumoArray NfseGeradas;
  QString Conteudo;
  QString CertificadoUtilizado;
  QString ExtensaoArquivo;
};

struct TnConsultadorNfseRequest {
  int CodigoEscrit = 0;
  const platform::TCfgNfse* CfgNfse = nullptr;
  int NumeroLoteRPS = 0;
  QString Protocolo;
  QString SerieRPSOriginal;
  int NumeroNSInicio = 0, NumeroNSFim = 0;
  QString CnpjEscrit;
  QString InscrMunicEscrit;
  int CodigoFederal = 0;
  QString CodigoRAISEscrit;
  QString PastaLogs;
  QString Certificado;
  QDateTime DataEmissao;
  QString IDNotaTerceiros;
};

struct TnConsultadorNfseResponse {
  QStringList Erros;
  QStringList Avisos;
  TnNfseResumoArray NfseGeradas;
  QString XML;
  QString Status;
  QString ComplementoStatus;
  void AddErro(const QString& erro) { Erros << erro; }
  void AddAviso(const QString& aviso) { Avisos << aviso; }
  void Init() {
    Erros.clear();
    Avisos.clear();
  }
};

struct TnCanceladorNfseRequest {
  int CodigoEscrit = 0;
  QString CnpjEscrit, InscrMunicipalEscrit, CodigoMunicipioEscrit, CodigoMunicipioNota;
  TnNfseResumo NfseResumo;
  QString Certificado;
  QString PastaLogs;
  const platform::TCfgNfse* CfgNfse = nullptr;
};

struct TnCanceladorNfseResponse {
  bool Sucesso = false;
  bool SomenteSolicitacao = false;
  QDateTime DataCancelamento;
  QStringList Erros;
  QString CertificadoUtilizado, ExtensaoArquivo, Conteudo, ComplementoStatus;
  void AddErro(const QString& erro) { Erros << erro; }
  // Leaves Sucesso as it is.
  void Init() {
    SomenteSolicitacao = false;
    Erros.clear();
  }
};

// The provider's objects; ordinary service errors go into Erros, never raised.
class TnGeradorLote {
 public:
  virtual ~TnGeradorLote() = default;
  virtual TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) = 0;
  // The most RPS one batch takes; 0: no limit.
  virtual int PegarQtdeMaximaRps() { return 0; }
};

class TnTransmitidorLote {
 public:
  virtual ~TnTransmitidorLote() = default;
  virtual TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest& req) = 0;
};

class TnConsultadorNfse {
 public:
  virtual ~TnConsultadorNfse() = default;
  virtual TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest& req) = 0;
  QString Certificado;
};

class TnCanceladorNfse {
 public:
  virtual ~TnCanceladorNfse() = default;
  virtual TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) = 0;
};

struct TnNfseUtils {
  // With a point, whatever the locale.
  static QString IntFormatFloat(const platform::Decimal& valor, int casas);
  // An empty status is "1"; a summary without cancellation has no
  // cancellation date, which a write-back would otherwise store.
  static platform::TNFSeGeradaArray CriarNFSeGeradaArray(const TnNfseResumoArray& resumos, int codigoEscrit);
  // An NFS-e date of an answer: ISO 8601, "dd/mm/yyyy[ hh:mm[:ss]]" or
  // "dd.mm.yyyy[ hh.nn.ss]"; anything else, or no date at all, is none.
  static std::optional<QDateTime> LerDataHora(const QString& texto);
};

// The NFS-e of a ListaNfse or bare CompNfse answer.
class TnLeitorNfseAbrasf {
 public:
  platform::TNFSeGeradaArray Exec(const platform::XmlNode& raiz, int codigoEscrit);

 private:
  int FCodigoEscrit = 0;
};

// The messages of ListaMensagemRetorno, one per child that has children.
class TnLeitorMensagensRetornoAbrasf {
 public:
  QStringList Exec(const platform::XmlNode& raiz);
};

// The texts of each message element (or of the tags named), " - "-joined; empty ones dropped.
class TnLeitorMensagensRetornoGenerico {
 public:
  QStringList Exec(const platform::XmlNode& raiz, const QString& nomeTagMensagemRetorno, const QStringList& tags = {});
};

// A municipality as the municipal schemas and the gateways name it
// (tsCodigoMunicipioIbge): its 7-digit IBGE code, from the register's IBGE
// column, or its RAIS column where that holds the IBGE code. Empty when
// neither does; `visto` then gets what the register holds.
QString CodigoMunicipioIbge(const QVariant& ibge, const QVariant& rais, QString* visto = nullptr);
// The municipality of the office's establishment, as above.
QString CodigoIbgeEscritorio(int codigoEscrit, QString* visto = nullptr);
// A special tax regime as the ABRASF-form schemas take it
// (tsRegimeEspecialTributacao, 1 to 6): anything else, the register's 0
// ("no special regime") first, is no element at all.
QString RegimeEspecialNoEsquema(const QString& regime);

TnLeitorNfseAbrasf& LeitorNfseAbrasf();
TnLeitorMensagensRetornoAbrasf& LeitorMensagensRetornoAbrasf();
TnLeitorMensagensRetornoGenerico& LeitorMensagensRetornoGenerico();

}  // namespace zuli::nfse
