#pragma once
// The TecnoSpeed NFS-e gateway (system 159): the office's company and
// certificate kept in step at the gateway under the office's key
// ("TokenApi"), one RPS per batch issued there, the note queried, its XML
// fetched and its cancellation asked for and followed by its protocol.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <string>
#include <QStringList>

#include "../ZuliGatewayBase.h"
#include "ZuliNfseClasses.h"

namespace zuli::nfse::tecnospeed {

// A text as the JSON documents keep it.
inline std::string S(const QString& t) { return t.toStdString(); }

inline constexpr const char* kChaveUrl = "TecnoSpeed/UrlBase";

// ---- transport (ZuliTecnoSpeedTransporte.cpp) ----

const gateway::TnDescricaoGateway& Gateway();

// Shared by every operation's answer.
struct TnResponseComum {
  bool Sucesso = false;
  QString Codigo;
  QStringList Mensagem;
  void AddMensagem(const QString& m) {
    if (!m.isEmpty()) Mensagem << m;
  }
  void Init() { Mensagem.clear(); }
};

// The gateway's "fields" list of an answer, quotes removed; empty when none.
QString ListaFields(const QString& resposta);
// The header that carries the office's key.
gateway::TnHeaders Chave(const QString& chave);
// A refused answer: its status and its message at `caminho` (or what came
// back when it has none).
void Recusa(TnResponseComum& r, const gateway::TnResponseJson& http, const platform::Json& j, const QString& caminho);
// A date of the gateway's "yyyy-mm-dd…" texts; null when it does not read.
QDateTime DataDoTexto(const QString& texto);

// ---- the company and its certificate (ZuliTecnoSpeedEmpresa.cpp) ----

struct TnWSReqComDadosBanco {
  int CodigoEscrit = 0;
  QString Numero, Serie, NumeroLote, PathDir;
};

struct TnDadosEmpresaResponse {
  QString Authorization;
  TnResponseComum ResponseComum;
  QString ArquivoEmpresa;  // the company's document written in PathDir, when it was
};

struct TnSincronizadorEmpresa {
  // The company created or updated at the gateway.
  TnDadosEmpresaResponse ExecComDadosBanco(const TnWSReqComDadosBanco& req);
  // Only a missing company is created.
  TnDadosEmpresaResponse ExecConsultarCadastros(const TnWSReqComDadosBanco& req);

 private:
  TnDadosEmpresaResponse Executar(const TnWSReqComDadosBanco& req, bool atualizar);
};

// The street type's name for the gateway; any other code is "Rua".
QString TipoLogradouro(int codigo);

// ---- the issue document (ZuliTecnoSpeedDocumento.cpp) and the batch generator
// with its issue request (ZuliTecnoSpeedEmissao.cpp) ----

class TnGeradorLoteTecnoSpeed : public TnGeradorLote {
 public:
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override;
  // The issue document of the request's current RPS (an array of one).
  QString MontarJsonNota(const TnGeradorLoteRequest& req);

 private:
  TnWSReqComDadosBanco FReqComDadosBanco;
  bool FSincronizou = false;
  TnDadosEmpresaResponse FRespSinc;
};

// ---- query, cancellation and the note's XML (ZuliTecnoSpeedConsulta.cpp) ----

class TnConsultadorNfseTecnoSpeed : public TnConsultadorNfse {
 public:
  TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest& req) override;
  static QString MontarStatus(const platform::Json& resposta);

 private:
  bool FSincronizou = false;
  TnDadosEmpresaResponse FRespSinc;
};

class TnCanceladorNfseTecnoSpeed : public TnCanceladorNfse {
 public:
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override;

 private:
  bool FSincronizou = false;
  TnDadosEmpresaResponse FRespSinc;
};

}  // namespace zuli::nfse::tecnospeed
