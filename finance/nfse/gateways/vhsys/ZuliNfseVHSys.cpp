#include "ZuliNfseVHSys.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/text.h>

#include <QRegularExpression>
#include <QUrl>

#include "../ZuliGatewayProvedor.h"
#include "ZuliNFSeFactory.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::vhsys {

const TnDescricaoGateway& Gateway() {
  static const TnDescricaoGateway g{
      .Nome = QStringLiteral("VHSys"),
      .ChaveUrlBase = QString::fromLatin1(kChaveUrl),
      .UrlBasePadrao = QStringLiteral("https://api.vhsys.com.br/nfse/"),
      .MembrosSecretos = {QStringLiteral("password"), QStringLiteral("certificado_base64"),
                          QStringLiteral("certificado_senha"), QStringLiteral("senha_prefeitura")}};
  return g;
}

namespace {

void Passo(InProgresso* p) {
  if (p) p->Passo();
}

// The gateway's message, or a line saying what came back when it gave none.
QString Mensagem(const TnRespostaVHSys& r, int status) {
  const QString m = Valor(r.Json, QStringLiteral("data/message"));
  if (!m.isEmpty()) return m;
  if (r.Json.empty())
    return QStringLiteral("A resposta do serviço VHSys não pôde ser lida (HTTP %1). Nada foi gravado.").arg(status);
  return QStringLiteral("O serviço VHSys recusou o pedido (HTTP %1).").arg(status);
}

TnRespostaVHSys ChamarComStatus(const QString& metodo, const QString& caminho, const QString& corpo,
                                const TnHeaders& headers, int* status) {
  TnHttpPoint http(Gateway());
  TnResponseJson r;
  if (metodo == u"GET")
    r = http.Get(caminho, headers);
  else if (metodo == u"PUT")
    r = http.Put(caminho, corpo, headers);
  else
    r = http.Post(caminho, corpo, headers);
  if (status) *status = r.CodeResponse;
  TnRespostaVHSys resp;
  resp.Texto = r.JsonResponse;
  resp.Json = Ler(r.JsonResponse);
  resp.Sucesso = Valor(resp.Json, QStringLiteral("success")) == u"true";
  return resp;
}

std::string S(const QString& t) { return t.toStdString(); }

}  // namespace

TnRespostaVHSys Chamar(const QString& metodo, const QString& caminho, const QString& corpo, const TnHeaders& headers) {
  return ChamarComStatus(metodo, caminho, corpo, headers, nullptr);
}

// ---- operations ------------------------------------------------------------------

TnWSLoginResponse TnWSLogin::Exec(const QString& usuario, const QString& senha, const QString& secretKey) {
  ExchangeLog::RegistrarSegredo(senha);
  ExchangeLog::RegistrarSegredo(secretKey);
  Json corpo = Json::object();
  corpo["login"] = S(usuario);
  corpo["password"] = S(senha);
  int status = 0;
  const TnRespostaVHSys r =
      ChamarComStatus(QStringLiteral("POST"), QStringLiteral("v1/auth/login"), TnUtilJson::Escrever(corpo),
                      MontarHeaders({QStringLiteral("secret-key"), secretKey}), &status);
  TnWSLoginResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    const QString token = Valor(r.Json, QStringLiteral("data/access_token"));
    ExchangeLog::RegistrarSegredo(token);
    out.Token = QStringLiteral("Bearer ") + token;
    out.TipoToken = Valor(r.Json, QStringLiteral("data/token_type"));
  } else {
    out.Erro = Mensagem(r, status);
    out.Codigo = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

TnMunicipioResponse TnWSConsultadorMunicipio::Exec(const QString& codigoIbge, const QString& authorization) {
  int status = 0;
  const TnRespostaVHSys r =
      ChamarComStatus(QStringLiteral("GET"), QStringLiteral("v1/cidade?codigo_ibge=") + CodificarUrl(codigoIbge), {},
                      MontarHeaders({QStringLiteral("Authorization"), authorization}), &status);
  TnMunicipioResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    out.ID = Valor(r.Json, QStringLiteral("data/0/id"));
  } else {
    out.Erro = Mensagem(r, status);
    out.CodigoErro = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

TnMunicipioResponse TnWSConsultadorMunicipioCache::Exec(const QString& codigoIbge, const QString& authorization) {
  const auto it = FDic.constFind(codigoIbge);
  if (it != FDic.constEnd()) return *it;
  const TnMunicipioResponse r = TnWSConsultadorMunicipio::Exec(codigoIbge, authorization);
  FDic.insert(codigoIbge, r);
  return r;
}

TnDadosEmpresaResponse TnWSCadastroEmpresa::Exec(const TnWSAtualizacaoEmpresaRequest& q) {
  Json corpo = Json::object();
  corpo["endereco_principal"] = Json::object();
  Json& end = corpo["endereco_principal"];
  end["id_cidade"] = S(q.IdCidade);
  end["logradouro"] = S(q.Logradouro);
  end["bairro"] = S(q.Bairro);
  end["numero"] = S(q.Numero);
  end["complemento"] = S(q.Complemento);
  end["cep"] = S(q.Cep);
  corpo["telefone_principal"] = {{"ddd", S(q.TelefoneDDD)}, {"numero", S(q.TelefoneNumero)}, {"tipo_telefone", "1"}};
  corpo["nome_fantasia"] = S(q.NomeFantasia);
  corpo["nome_razao_social"] = S(q.NomeRazaoSocial);
  corpo["cnpj_cpf"] = S(q.CnpjCpf);
  corpo["email"] = S(q.Email);
  corpo["tipo_conta"] = S(q.TipoConta);
  corpo["insc_municipal"] = S(q.InscMunicipal);
  corpo["status"] = "1";
  const bool atualizar = !q.Id.isEmpty();
  int status = 0;
  const TnRespostaVHSys r = ChamarComStatus(
      atualizar ? QStringLiteral("PUT") : QStringLiteral("POST"),
      atualizar ? QStringLiteral("v1/empresa/atualizar/") + CodificarUrl(q.Id) : QStringLiteral("v1/empresa/salvar"),
      TnUtilJson::Escrever(corpo), MontarHeaders({QStringLiteral("Authorization"), q.Authorization}), &status);
  TnDadosEmpresaResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    out.Id = Valor(r.Json, QStringLiteral("data/id"));
    out.ConsumerId = Valor(r.Json, QStringLiteral("data/consumer_id"));
  } else {
    out.Erro = Mensagem(r, status);
    out.CodigoErro = Valor(r.Json, atualizar ? QStringLiteral("code") : QStringLiteral("data/code"));
  }
  return out;
}

TnWSEmpresaConfigResponse TnWSConfig::Exec(const TnWSEmpresaConfigRequest& q) {
  ExchangeLog::RegistrarSegredo(q.SenhaPrefeitura);
  Json corpo = {{"natureza_operacao", "1"},
                {"regime_tributacao", "1"},
                {"usuario_prefeitura", S(q.UsuarioPrefeitura)},
                {"senha_prefeitura", S(q.SenhaPrefeitura)}};
  int status = 0;
  const TnRespostaVHSys r = ChamarComStatus(
      QStringLiteral("POST"), QStringLiteral("v1/empresa/config"), TnUtilJson::Escrever(corpo),
      MontarHeaders({QStringLiteral("consumer-id"), q.ConsumerId, QStringLiteral("Authorization"), q.Authorization}),
      &status);
  TnWSEmpresaConfigResponse out;
  out.Sucesso = r.Sucesso;
  if (!r.Sucesso) {
    out.Erro = Mensagem(r, status);
    out.Codigo = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

TnWSCadastroCertificadoResponse TnWSCadastroCertificado::Exec(const TnWSCadastroCertificadoRequest& q) {
  ExchangeLog::RegistrarSegredo(q.Base64);
  ExchangeLog::RegistrarSegredo(q.Senha);
  Json corpo = {{"certificado_base64", S(q.Base64)}, {"certificado_senha", S(q.Senha)}, {"certificado_tipo", "A1"}};
  int status = 0;
  const TnRespostaVHSys r =
      ChamarComStatus(QStringLiteral("POST"), QStringLiteral("v1/certificado/salvar"), TnUtilJson::Escrever(corpo),
                      MontarHeaders({QStringLiteral("consumer-id"), q.ConsumerId, QStringLiteral("Authorization"),
                                     q.Authorization, QStringLiteral("secret-key"), q.SecretKey}),
                      &status);
  TnWSCadastroCertificadoResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    out.Id = Valor(r.Json, QStringLiteral("data/id"));
    const QString expira = Valor(r.Json, QStringLiteral("data/certificado_expiracao"));
    const QDateTime d = LerDataGateway(expira);
    if (!expira.isEmpty() && !d.isValid()) {
      out.Sucesso = false;
      out.Erro =
          QStringLiteral("A data de expiração \"%1\" do certificado, dada pelo serviço VHSys, não pôde ser lida.")
              .arg(expira);
      return out;
    }
    out.DataExpiracao = d.isValid() ? d.toUTC().date() : QDate();
  } else {
    out.Erro = Mensagem(r, status);
    out.CodigoErro = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

// ---- repository --------------------------------------------------------------------

QString TnVhSysRepository::GetIdCliente(int codigoCliente, int codigoEscritorio) {
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QStringLiteral("CLIENTEAPITERCEIROS"), QStringLiteral("ID"),
                                                     QStringLiteral("CODIGOCLIENTE = ? AND CODIGOESCRIT = ?"),
                                                     {codigoCliente, codigoEscritorio});
  return v.isNull() ? QString() : v.toString();
}

QString TnVhSysRepository::GetIdEscrit(int codigoEscrit) {
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIOAPITERCEIROS"), QStringLiteral("ID"),
                                                     QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit});
  return v.isNull() || v.toString() == u"0" ? QString() : v.toString();
}

// ---- synchronisation ------------------------------------------------------------------

namespace {

TnDadosEmpresaResponse Falha(const QString& erro, const QString& codigo) {
  TnDadosEmpresaResponse r;
  r.Erro = erro;
  r.CodigoErro = codigo;
  return r;
}

TnWSAtualizacaoEmpresaRequest DadosEmpresa(int codigoEscrit) {
  TnWSAtualizacaoEmpresaRequest q;
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral(
          "SELECT M.CODIGOFEDERAL, ES.ENDERECOESTAB, ES.BAIRROENDERESTAB, ES.NUMENDERESTAB, ES.COMPLENDERESTAB,"
          " ES.CEPENDERESTAB, ES.DDDFONE, ES.NUMEROFONE, ES.NOMEESTAB, ES.NOMEFANTASIA, ES.TIPOINSCR,"
          " ES.INSCRFEDERAL, ES.INSCRMUNIC, ES.EMAIL, M.CODIGORAIS"
          " FROM ESCRITORIO E"
          " LEFT JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB"
          " LEFT JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC"
          " WHERE E.CODIGOESCRIT = ?"),
      {codigoEscrit});
  q.Id = TnVhSysRepository::GetIdEscrit(codigoEscrit);
  if (!linha) return q;
  const QVariantList& v = *linha;
  const auto t = [&](int i) { return v[i].isNull() ? QString() : v[i].toString().trimmed(); };
  // The gateway finds its city by the IBGE code.
  q.IdCidade = CodigoMunicipioIbge(v[0], v[14]);
  q.Logradouro = t(1);
  q.Bairro = t(2);
  q.Numero = t(3);
  q.Complemento = t(4);
  q.Cep = t(5);
  q.TelefoneDDD = t(6);
  q.TelefoneNumero = t(7);
  q.NomeRazaoSocial = t(8);
  q.NomeFantasia = t(9);
  q.TipoConta = v[10].toInt() == 1 ? QStringLiteral("PF") : QStringLiteral("PJ");
  q.CnpjCpf = t(11);
  q.InscMunicipal = t(12);
  q.Email = t(13);
  return q;
}

// The company's id kept in place: the certificate id beside it stays.
void GravarIdEscritorio(int codigoEscrit, const QString& id) {
  bool ok = false;
  const qint64 n = id.toLongLong(&ok);
  if (!ok)
    throw Error(QStringLiteral("O serviço VHSys deu à empresa o identificador \"%1\", que não é um número.").arg(id));
  TransactionGuard guarda;
  if (nDMSQLDataSet().UpDateValorCampo(QStringLiteral("ESCRITORIOAPITERCEIROS"), QStringLiteral("ID"), n,
                                       QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit}) == 0)
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID) VALUES (?, ?)"),
                               {codigoEscrit, n});
  guarda.commit();
}

}  // namespace

TnDadosEmpresaResponse TnSincronizadorEmpresa::ExecComDadosBanco(int codigoEscrit) {
  Settings& s = Settings::current();
  const QString login = s.value(QString::fromLatin1(kChaveLogin)).toString().trimmed();
  const QString senha = s.value(QString::fromLatin1(kChaveSenha)).toString();
  const QString chave = s.value(QString::fromLatin1(kChaveSecretKey)).toString();
  if (login.isEmpty() || senha.isEmpty() || chave.isEmpty())
    return Falha(QStringLiteral("A conta do serviço VHSys não está configurada: informe nas configurações da "
                                "instalação o login (%1), a senha (%2) e a chave secreta (%3).")
                     .arg(kChaveLogin, kChaveSenha, kChaveSecretKey),
                 {});
  const TCfgNfse cfg = CfgDoEscritorio(codigoEscrit);
  const QByteArray certificado = cfg.certificado();
  if (certificado.isEmpty())
    return Falha(QStringLiteral("A configuração de NFS-e do escritório %1 não tem o certificado digital que o serviço "
                                "VHSys pede.")
                     .arg(codigoEscrit),
                 {});

  const TnWSLoginResponse l = TnWSLogin().Exec(login, senha, chave);
  if (!l.Sucesso) return Falha(l.Erro, l.Codigo);

  TnWSAtualizacaoEmpresaRequest empresa = DadosEmpresa(codigoEscrit);
  empresa.Authorization = l.Token;
  if (empresa.IdCidade.isEmpty()) {
    QString visto;
    CodigoIbgeEscritorio(codigoEscrit, &visto);
    return Falha(Vdconsts::text("ZuliSNfseEscritorioSemCodigoIbge", codigoEscrit, visto), {});
  }
  const TnMunicipioResponse m = TnWSConsultadorMunicipio().Exec(empresa.IdCidade, l.Token);
  if (!m.Sucesso) return Falha(m.Erro, m.CodigoErro);
  empresa.IdCidade = m.ID;

  const TnDadosEmpresaResponse e = TnWSCadastroEmpresa().Exec(empresa);
  if (!e.Sucesso) return Falha(e.Erro, e.CodigoErro);
  GravarIdEscritorio(codigoEscrit, e.Id);

  TnWSEmpresaConfigRequest c;
  c.UsuarioPrefeitura = cfg.ExtrairURLDaCfgNfse(QStringLiteral("UsuarioPrefeitura"));
  c.SenhaPrefeitura = cfg.senha();
  if (c.SenhaPrefeitura.isEmpty()) c.SenhaPrefeitura = cfg.ExtrairURLDaCfgNfse(QStringLiteral("Token"));
  c.ConsumerId = e.ConsumerId;
  c.Authorization = l.Token;
  const TnWSEmpresaConfigResponse rc = TnWSConfig().Exec(c);
  if (!rc.Sucesso) return Falha(rc.Erro, rc.Codigo);

  TnWSCadastroCertificadoRequest cert;
  cert.Base64 = QString::fromLatin1(certificado.toBase64());
  cert.Senha = cfg.senhaCertificado();
  cert.ConsumerId = e.ConsumerId;
  cert.SecretKey = chave;
  cert.Authorization = l.Token;
  const TnWSCadastroCertificadoResponse rcert = TnWSCadastroCertificado().Exec(cert);
  if (!rcert.Sucesso) return Falha(rcert.Erro, rcert.CodigoErro);

  TnDadosEmpresaResponse ok;
  ok.Sucesso = true;
  ok.ConsumerId = e.ConsumerId;
  ok.Token = l.Token;
  ok.CertificadoVencimento = rcert.DataExpiracao;
  return ok;
}

// ---- issue --------------------------------------------------------------------------

namespace {

QString Ponto(const Field* f) { return FormatarMoeda(Dec(f)); }

Json Imposto(const char* tipo, bool reter, const Field* aliquota, const QString& valor) {
  return {{"tipo", tipo}, {"reter", reter ? "1" : "0"}, {"aliquota", S(Ponto(aliquota))}, {"valor", S(valor)}};
}

struct TnEmissaoResponse {
  bool Sucesso = false;
  qint64 Id = 0;
  QString Erro;
};

qint64 IdInteiro(const Json& j, const QString& caminho) {
  bool ok = false;
  const QString t = Valor(j, caminho);
  const qint64 n = t.toLongLong(&ok);
  if (!ok)
    throw Error(QStringLiteral("O serviço VHSys respondeu sem um número em \"%1\" (\"%2\"). Nada foi gravado.")
                    .arg(caminho, t));
  return n;
}

TnEmissaoResponse Emitir(const TnGeradorLoteRequest& req, const QString& json, const QString& token,
                         const QString& consumerId, qint64 idAtualizar) {
  const TnMapperRps& m = *req.MapperRps;
  const TnHeaders h =
      MontarHeaders({QStringLiteral("Authorization"), token, QStringLiteral("consumer-id"), consumerId});
  TnEmissaoResponse out;
  int status = 0;
  const TnRespostaVHSys salvo =
      idAtualizar != 0
          ? ChamarComStatus(QStringLiteral("PUT"), QStringLiteral("v1/nfse/atualizar/") + QString::number(idAtualizar),
                            json, h, &status)
          : ChamarComStatus(QStringLiteral("POST"), QStringLiteral("v1/nfse/salvar"), json, h, &status);
  if (!salvo.Sucesso) {
    out.Erro = Mensagem(salvo, status);
    return out;
  }
  const qint64 idCliente = IdInteiro(salvo.Json, QStringLiteral("data/cliente/id"));
  out.Id = IdInteiro(salvo.Json, QStringLiteral("data/id"));
  const qint64 idTotal = IdInteiro(salvo.Json, QStringLiteral("data/nfs_total/id"));
  const int escrit = req.CodigoEscrit;
  const qint64 lote = Inteiro(m.NumeroLote);
  const QString serie = Texto(m.IdentificacaoRpsSerie).trimmed();
  const qint64 numero = Inteiro(m.IdentificacaoRpsNumero);
  const qint64 cliente = Inteiro(m.CodigoCliente);
  {
    // The note saved at the gateway is kept, so that the next attempt updates it.
    TransactionGuard guarda;
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM LOTERPSAPITERCEIROS WHERE CODIGOESCRIT = ? AND NUMERONS = ? AND SERIENS = ?"),
        {escrit, numero, serie});
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS,"
                                              " NUMERONS, ID, IDTOTAL) VALUES (?, ?, ?, ?, ?, ?)"),
                               {escrit, lote, serie, numero, out.Id, idTotal});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM CLIENTEAPITERCEIROS WHERE CODIGOCLIENTE = ? AND CODIGOESCRIT = ?"),
        {cliente, escrit});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO CLIENTEAPITERCEIROS (CODIGOCLIENTE, ID, CODIGOESCRIT) VALUES (?, ?, ?)"),
        {cliente, idCliente, escrit});
    guarda.commit();
  }
  Json ids = {{"ids", Json::array({S(QString::number(out.Id))})}};
  const TnRespostaVHSys emitido =
      ChamarComStatus(QStringLiteral("POST"), QStringLiteral("v1/nfse/emitir"), TnUtilJson::Escrever(ids), h, &status);
  out.Sucesso = emitido.Sucesso;
  if (!emitido.Sucesso) {
    out.Erro = Mensagem(emitido, status);
    return out;
  }
  // Only an issued note is a sent batch: the query asks for it by this protocol.
  TransactionGuard guarda;
  Nutildb::ExecutarSQLDireto(
      QStringLiteral("DELETE FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?"), {escrit, lote});
  Nutildb::ExecutarSQLDireto(
      QStringLiteral("INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO,"
                     " SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
      {escrit, lote, QString::number(out.Id), Clock::current().now(), serie, QStringLiteral("2"), numero, numero});
  guarda.commit();
  return out;
}

}  // namespace

QString TnGeradorLoteVHSys::MontarJsonNota(const TnGeradorLoteRequest& req, const QString& token) {
  const TnMapperRps& m = *req.MapperRps;
  TnJsonCaminho j;
  j.SetString("cliente/id", TnVhSysRepository::GetIdCliente(int(Inteiro(m.CodigoCliente)), req.CodigoEscrit));
  j.SetString("serie_rps", Texto(m.IdentificacaoRpsSerie));
  j.SetString("numeracao_rps", Texto(m.IdentificacaoRpsNumero));
  j.SetString("numeracao_lote", Texto(m.NumeroLote));
  // Without a token (a generate-only run) the gateway is not asked for its city id.
  const TnMunicipioResponse cidade =
      token.isEmpty() ? TnMunicipioResponse{} : FWSMunic.GetId(Texto(m.TomadorEnderecoCodigoMunicipio), token);
  j.SetString("cliente/endereco_principal/id_cidade", cidade.Sucesso ? cidade.ID : QString());
  j.SetString("cliente/endereco_principal/logradouro", Texto(m.TomadorEndereco));
  j.SetString("cliente/endereco_principal/bairro", Texto(m.TomadorEnderecoBairro));
  j.SetString("cliente/endereco_principal/numero", Nutil::SoDigitos(Texto(m.TomadorEnderecoNumero)));
  j.SetString("cliente/endereco_principal/complemento", Texto(m.TomadorEnderecoComplemento));
  j.SetString("cliente/endereco_principal/cep", Texto(m.TomadorEnderecoCep));
  j.SetString("cliente/telefone_principal/ddd", Texto(m.TomadorContatoDDD));
  j.SetString("cliente/telefone_principal/numero", Texto(m.TomadorContatoTelefone));
  j.SetString("cliente/nome_razao_social", Texto(m.TomadorRazaoSocial));
  j.SetString("cliente/nome_fantasia", Texto(m.TomadorRazaoSocial));
  j.SetString("cliente/tipo_cliente", Inteiro(m.TomadorInscrFederalTipo) == 1 ? "PF" : "PJ");
  j.SetString("cliente/cnpj_cpf", Texto(m.TomadorInscrFederal));
  j.SetString("cliente/tipo_cadastro", "Cliente");
  j.SetString("cliente/email", Texto(m.TomadorEmail));
  j.SetString("nfs_total/valor_servico", Ponto(m.ServicoValorServicos));
  j.SetString("nfs_total/base_calculo", Ponto(m.ServicoBaseCalculo));
  j.SetString("nfs_total/valor_deducoes", "0");
  j.SetString("nome_cliente", Texto(m.TomadorRazaoSocial));
  j.SetString("regime_tributacao", Flag(m.OptanteSimplesNacional) ? "1" : "0");
  j.SetString("regime_especial_tributacao", Texto(m.RegimeEspecialTributacao));
  j.SetString("natureza_operacao", Texto(m.NaturezaOperacao));
  j.SetString("situacao_tributaria", Texto(m.SituacaoTributaria));
  const bool semItens = !req.CdsItensNota || req.CdsItensNota->isEmpty() || !req.MapperItensNota;
  j.SetString("descricao_servico",
              semItens ? Texto(m.ServicoDiscriminacao) : Texto(req.MapperItensNota->DescricaoServico));
  j.SetString("codigo_cnae", Texto(m.ServicoCodigoCnae));
  j.SetString("codigo_atividade", Texto(m.ServicoItemListaServico));
  QString tributacao = Texto(m.ServicoItemListaServico);
  if (Texto(m.ServicoCodigoMunicipio).trimmed() == u"3550308") tributacao.remove(u'.');
  const QVariant proprio =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOTRIBMUNICSERVICO"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {req.CodigoEscrit});
  if (!proprio.toString().trimmed().isEmpty()) tributacao = proprio.toString().trimmed();
  j.SetString("codigo_tributacao_municipio", tributacao);
  j.SetString("unidade_codigo", Texto(m.UnidadeCodigo));
  j.SetString("valor_total_liquido", Ponto(m.ServicoValorLiquidoNfse));
  j.SetString("numero_processo_judicial", Texto(m.NumeroProcesso));
  j.SetString("observacao_servico", Texto(m.ServicoDiscriminacao));
  j.SetString("ambiente", req.CfgNfse && req.CfgNfse->tipoAmbiente == u"1" ? "1" : "0");
  j.SetString("tipo_local_prestacao_servico", "0");
  const auto retido = [](const Field* f) { return Dec(f) > Decimal(); };
  const bool issRetido = Flag(m.ServicoIssRetido);
  Json impostos = Json::array();
  impostos.push_back(Imposto("COFINS", retido(m.ServicoValorCofins), m.ServicoAliqCofins, Ponto(m.ServicoValorCofins)));
  impostos.push_back(Imposto("PIS", retido(m.ServicoValorPis), m.ServicoAliqPis, Ponto(m.ServicoValorPis)));
  impostos.push_back(Imposto("CSLL", retido(m.ServicoValorCsll), m.ServicoAliqCsll, Ponto(m.ServicoValorCsll)));
  impostos.push_back(Imposto("IR", retido(m.ServicoValorIr), m.ServicoAliqIr, Ponto(m.ServicoValorIr)));
  impostos.push_back(Imposto("INSS", retido(m.ServicoValorInss), m.ServicoAliqInss, Ponto(m.ServicoValorInss)));
  impostos.push_back(
      Imposto("ISS", issRetido, m.ServicoAliquota, Ponto(issRetido ? m.ServicoValorIssRetido : m.ServicoValorIss)));
  j.SetSubjson("nfs_impostos", impostos);
  return j.GetJsonStr();
}

TnGeradorLoteResponse TnGeradorLoteVHSys::Exec(const TnGeradorLoteRequest& req) {
  // Each RPS answers with its own messages only.
  TnGeradorLoteResponse resp;
  req.CdsRps->first();
  if (const auto erro = ValidarRps(req)) {
    resp.AddErro(*erro);
    return resp;
  }
  const TnMapperRps& m = *req.MapperRps;
  // The note as sent, kept for the office's records whatever the answer.
  const auto gravar = [&](const QString& documento) {
    if (req.PathArquivo.isEmpty()) return;
    const QString arquivo = req.PathArquivo + QStringLiteral("JsonEnvido_Lote_%1_rps_%2_serie_%3.json")
                                                  .arg(Texto(m.NumeroLote), Texto(m.IdentificacaoRpsNumero),
                                                       Texto(m.IdentificacaoRpsSerie).trimmed());
    // In UTF-8, byte for byte what went out.
    Nutilarquivo::SalvarArquivoComoUTF8(documento, arquivo);
    resp.Arquivos << arquivo;
  };
  resp.ExtensaoArquivo = QStringLiteral("txt");
  // A generate-only run writes the note as it would go and reaches no service.
  if (req.SomenteGeracao) {
    resp.LoteGerado = MontarJsonNota(req, {});
    gravar(resp.LoteGerado);
    return resp;
  }
  Passo(req.Progresso);
  if (!FSincronizou) FRespSinc = TnSincronizadorEmpresa().ExecComDadosBanco(req.CodigoEscrit);
  if (!FRespSinc.Sucesso) {
    FSincronizou = false;
    resp.AddErro(QStringLiteral("Erro: ") + FRespSinc.Erro);
    return resp;
  }
  Passo(req.Progresso);
  FSincronizou = true;
  req.CdsRps->first();
  const auto anterior =
      RpsNoGateway(req.CodigoEscrit, int(Inteiro(m.IdentificacaoRpsNumero)), Texto(m.IdentificacaoRpsSerie));
  const qint64 idNota = anterior ? anterior->Id.toLongLong() : 0;
  const QString documento = MontarJsonNota(req, FRespSinc.Token);
  gravar(documento);
  Passo(req.Progresso);
  const TnEmissaoResponse r = Emitir(req, documento, FRespSinc.Token, FRespSinc.ConsumerId, idNota);
  if (r.Sucesso) {
    Passo(req.Progresso);
    resp.LoteGerado = documento;
  } else {
    resp.AddErro(r.Erro);
  }
  return resp;
}

// ---- query and cancellation -------------------------------------------------------------

TnConsultadorNfseResponse TnConsultadorNfseVHSys::Exec(const TnConsultadorNfseRequest& req) {
  TnConsultadorNfseResponse resp;
  if (!FSincronizou) FRespSinc = TnSincronizadorEmpresa().ExecComDadosBanco(req.CodigoEscrit);
  if (!FRespSinc.Sucesso) {
    FSincronizou = false;
    resp.AddErro(FRespSinc.Erro);
    return resp;
  }
  FSincronizou = true;
  bool ok = false;
  const qint64 id = req.Protocolo.trimmed().toLongLong(&ok);
  if (!ok)
    throw Error(QStringLiteral("O protocolo \"%1\" do lote não é uma nota do serviço VHSys.").arg(req.Protocolo));
  const QString caminho = QStringLiteral("v1/nfse/id/") + QString::number(id);
  int status = 0;
  const TnRespostaVHSys r = ChamarComStatus(QStringLiteral("GET"), caminho, {},
                                            MontarHeaders({QStringLiteral("consumer-id"), FRespSinc.ConsumerId,
                                                           QStringLiteral("Authorization"), FRespSinc.Token}),
                                            &status);
  if (!r.Sucesso) {
    resp.AddErro(Mensagem(r, status));
    return resp;
  }
  const Json& j = r.Json;
  const QString serie = Valor(j, QStringLiteral("data/serie_rps"));
  const int numeroRps = Valor(j, QStringLiteral("data/numeracao_rps")).toInt();
  const int lote = Valor(j, QStringLiteral("data/numeracao_lote")).toInt();
  if (!req.PastaLogs.isEmpty())
    Nutilarquivo::GravarArquivo(
        TnHttpPoint(Gateway()).UrlBase() + caminho,
        req.PastaLogs +
            QStringLiteral("consulta_lote_%1_rps_%2_serie_%3_request.txt").arg(lote).arg(numeroRps).arg(serie));
  QString situacao = Valor(j, QStringLiteral("data/nota_situacao"));
  const bool recusada = situacao == u"REJEITADO" || situacao == u"ERRO DE PROCESSAMENTO";
  if (recusada) situacao += u' ' + Valor(j, QStringLiteral("data/nfs_status/0/observacao_status"));
  resp.Status = situacao;
  const QString xml = Valor(j, QStringLiteral("data/nota_xml")), chave = Valor(j, QStringLiteral("data/nota_key"));
  resp.XML = !xml.isEmpty() && !chave.isEmpty()
                 ? QStringLiteral("Xml: ") + xml + u'\r' + QStringLiteral("Danfe: ") + chave
                 : r.Texto;
  const QString numeroNfse = Valor(j, QStringLiteral("data/nota_numero"));
  // Only an issued note goes to the invoice; any other state is told, not written.
  if (recusada || numeroNfse.trimmed().isEmpty()) {
    resp.AddAviso(
        QStringLiteral("A nota do RPS %1 não foi emitida pelo serviço VHSys: %2").arg(numeroRps).arg(situacao));
    return resp;
  }
  const QString emissao = Valor(j, QStringLiteral("data/nota_data_emissao_rps"));
  TnNfseResumo n;
  n.NfseNumero = numeroNfse;
  n.SerieNS = serie;
  n.NumeroNS = numeroRps;
  n.DataEmissao = LerDataGateway(emissao);
  if (!n.DataEmissao.isValid()) {
    const QDate br = QDate::fromString(emissao.left(10), QStringLiteral("dd/MM/yyyy"));
    if (br.isValid()) n.DataEmissao = QDateTime(br, QTime(0, 0));
  }
  if (!n.DataEmissao.isValid()) {
    resp.AddErro(QStringLiteral("A data de emissão \"%1\" da nota %2, dada pelo serviço VHSys, não pôde ser lida.")
                     .arg(emissao, numeroNfse));
    return resp;
  }
  n.CodigoVerif = Valor(j, QStringLiteral("data/nota_chave"));
  resp.NfseGeradas << n;
  return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseVHSys::Exec(const TnCanceladorNfseRequest& req) {
  TnCanceladorNfseResponse resp;
  const QString serie = req.NfseResumo.SerieNS.trimmed();
  const int numero = req.NfseResumo.NumeroNS;
  const auto rps = RpsNoGateway(req.CodigoEscrit, numero, serie);
  if (!rps || rps->Id.isEmpty()) {
    resp.AddErro(SemIdentificacao(QStringLiteral("VHSys"), numero, serie));
    return resp;
  }
  if (!FSincronizou) FRespSinc = TnSincronizadorEmpresa().ExecComDadosBanco(req.CodigoEscrit);
  if (!FRespSinc.Sucesso) {
    FSincronizou = false;
    resp.AddErro(FRespSinc.Erro);
    return resp;
  }
  FSincronizou = true;
  Json corpo = {{"ids", Json::array({S(rps->Id)})}, {"motivo_cancelamento", "Cancelamento"}};
  int status = 0;
  const TnRespostaVHSys r =
      ChamarComStatus(QStringLiteral("POST"), QStringLiteral("v1/nfse/cancelar"), TnUtilJson::Escrever(corpo),
                      MontarHeaders({QStringLiteral("consumer-id"), FRespSinc.ConsumerId,
                                     QStringLiteral("Authorization"), FRespSinc.Token}),
                      &status);
  if (!r.Sucesso) {
    resp.AddErro(Mensagem(r, status));
    resp.Sucesso = false;
    return resp;
  }
  resp.Sucesso = true;
  resp.SomenteSolicitacao = true;
  resp.DataCancelamento = Clock::current().now();
  resp.ExtensaoArquivo = QStringLiteral("txt");
  resp.Conteudo = r.Texto;
  return resp;
}

namespace {
const auto gerador = RegistrarObjeto<FabricaGeradorLote, TnGeradorLoteVHSys>("TnGeradorLoteVHSys");
const auto consulta = RegistrarObjeto<FabricaConsultadorNfse, TnConsultadorNfseVHSys>("TnConsultadorNfseVHSys");
const auto cancelador = RegistrarObjeto<FabricaCanceladorNfse, TnCanceladorNfseVHSys>("TnCanceladorNfseVHSys");
}  // namespace

}  // namespace zuli::nfse::vhsys
