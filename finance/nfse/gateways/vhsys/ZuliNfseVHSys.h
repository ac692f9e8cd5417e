#pragma once
// The VHSys NFS-e gateway (system 156): the office's company, municipal login
// and certificate kept in step at the gateway, one RPS per batch saved and
// issued there, the note queried and cancelled by the gateway's note id.
#include <QDate>
#include <QHash>
#include <QString>
#include <string>

#include "../ZuliGatewayBase.h"
#include "ZuliNfseClasses.h"

namespace zuli::nfse::vhsys {

// A text as the JSON documents keep it.
inline std::string S(const QString& t) { return t.toStdString(); }

using gateway::TnHeaders;

// The installation's settings of the gateway account.
inline constexpr const char* kChaveUrl = "VHSys/UrlBase";
inline constexpr const char* kChaveLogin = "VHSys/Login";
inline constexpr const char* kChaveSenha = "VHSys/Senha";
inline constexpr const char* kChaveSecretKey = "VHSys/SecretKey";

const gateway::TnDescricaoGateway& Gateway();

// ---- transport (ZuliVHSysTransporte.cpp) ----

// One answer of the gateway: "success" == "true" is a success.
struct TnRespostaVHSys {
  bool Sucesso = false;
  platform::Json Json;
  QString Texto;
};
// "GET", "PUT", anything else a POST; `status`, when given, gets the HTTP status.
TnRespostaVHSys Chamar(const QString& metodo, const QString& caminho, const QString& corpo, const TnHeaders& headers,
                       int* status = nullptr);
// The gateway's message, or a line saying what came back when it gave none.
QString MensagemDaResposta(const TnRespostaVHSys& r, int status);

// ---- the office's company at the gateway (ZuliVHSysEmpresa.cpp) ----

struct TnWSLoginResponse {
  bool Sucesso = false;
  QString Token, TipoToken, Erro, Codigo;
};
struct TnWSLogin {
  TnWSLoginResponse Exec(const QString& usuario, const QString& senha, const QString& secretKey);
};

struct TnMunicipioResponse {
  QString ID;
  bool Sucesso = false;
  QString Erro, CodigoErro;
};
class TnWSConsultadorMunicipio {
 public:
  virtual ~TnWSConsultadorMunicipio() = default;
  virtual TnMunicipioResponse Exec(const QString& codigoIbge, const QString& authorization);
  TnMunicipioResponse GetId(const QString& codigoIbge, const QString& token) { return Exec(codigoIbge, token); }
};
// Keeps every answer, failures too, for the life of its owner.
class TnWSConsultadorMunicipioCache : public TnWSConsultadorMunicipio {
 public:
  TnMunicipioResponse Exec(const QString& codigoIbge, const QString& authorization) override;

 private:
  QHash<QString, TnMunicipioResponse> FDic;
};

struct TnWSAtualizacaoEmpresaRequest {
  QString Authorization, Id, IdCidade, Logradouro, Bairro, Numero, Complemento, Cep, TelefoneDDD, TelefoneNumero,
      NomeRazaoSocial, NomeFantasia, TipoConta, CnpjCpf, InscMunicipal, Email;
};
struct TnDadosEmpresaResponse {
  bool Sucesso = false;
  QString Id, ConsumerId, Token, Erro, CodigoErro;
  QDate CertificadoVencimento;
};
struct TnWSCadastroEmpresa {
  TnDadosEmpresaResponse Exec(const TnWSAtualizacaoEmpresaRequest& req);
};

struct TnWSCadastroCertificadoRequest {
  QString Base64, Senha, ConsumerId, SecretKey, Authorization;
};
struct TnWSCadastroCertificadoResponse {
  bool Sucesso = false;
  QString Id, Erro, CodigoErro;
  QDate DataExpiracao;
};
struct TnWSCadastroCertificado {
  TnWSCadastroCertificadoResponse Exec(const TnWSCadastroCertificadoRequest& req);
};

struct TnWSEmpresaConfigRequest {
  QString UsuarioPrefeitura, SenhaPrefeitura, ConsumerId, Authorization;
};
struct TnWSEmpresaConfigResponse {
  bool Sucesso = false;
  QString Erro, Codigo;
};
struct TnWSConfig {
  TnWSEmpresaConfigResponse Exec(const TnWSEmpresaConfigRequest& req);
};

// Login, company, configuration and certificate at the gateway, from the database.
struct TnSincronizadorEmpresa {
  TnDadosEmpresaResponse ExecComDadosBanco(int codigoEscrit);
};
// The synchronisation an object runs once (`sincronizou`), and again after a
// failure; false when it failed, its reason in `dados.Erro`.
bool SincronizarUmaVez(int codigoEscrit, bool& sincronizou, TnDadosEmpresaResponse& dados);
// The consumer-id and Authorization headers of the company kept in step.
TnHeaders HeadersDaEmpresa(const TnDadosEmpresaResponse& dados);

struct TnVhSysRepository {
  static QString GetIdCliente(int codigoCliente, int codigoEscritorio);
  static QString GetIdEscrit(int codigoEscrit);
};

// ---- invoice issue (ZuliVHSysEmissao.cpp) ----

class TnGeradorLoteVHSys : public TnGeradorLote {
 public:
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override;
  int PegarQtdeMaximaRps() override { return 1; }
  // The invoice document of the request's current RPS.
  QString MontarJsonNota(const TnGeradorLoteRequest& req, const QString& token);

 private:
  TnWSConsultadorMunicipioCache FWSMunic;
  bool FSincronizou = false;
  TnDadosEmpresaResponse FRespSinc;
};

// ---- query and cancellation (ZuliVHSysConsulta.cpp) ----

class TnConsultadorNfseVHSys : public TnConsultadorNfse {
 public:
  TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest& req) override;

 private:
  bool FSincronizou = false;
  TnDadosEmpresaResponse FRespSinc;
};

class TnCanceladorNfseVHSys : public TnCanceladorNfse {
 public:
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override;

 private:
  bool FSincronizou = false;
  TnDadosEmpresaResponse FRespSinc;
};

}  // namespace zuli::nfse::vhsys
