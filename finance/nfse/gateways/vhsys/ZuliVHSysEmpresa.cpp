// The office's company at the VHSys gateway: login, municipality, company,
// configuration and certificate, chained by the synchronisation, and the
// gateway ids kept in the database.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/text.h>

#include "../ZuliGatewayProvedor.h"
#include "ZuliNFSeFactory.h"
#include "ZuliNfseVHSys.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::vhsys {

// The one call here made without an Authorization header: the secret key identifies the account in
// its own header, and login and password go in the body.
TnWSLoginResponse TnWSLogin::Exec(const QString& usuario, const QString& senha, const QString& secretKey) {
  // Secrets are registered before the call that carries them, so that the exchange log knows them
  // by then. Keep this order when adding a call.
  ExchangeLog::RegistrarSegredo(senha);
  ExchangeLog::RegistrarSegredo(secretKey);
  Json corpo = Json::object();
  corpo["login"] = S(usuario);
  corpo["password"] = S(senha);
  int status = 0;
  const TnRespostaVHSys r = Chamar(QStringLiteral("POST"), QStringLiteral("v1/auth/login"), TnUtilJson::Escrever(corpo),
                                   MontarHeaders({QStringLiteral("secret-key"), secretKey}), &status);
  TnWSLoginResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    const QString token = Valor(r.Json, QStringLiteral("data/access_token"));
    // The bare token is registered, without the "Bearer " added next; that same text also occurs
    // inside the full header value.
    ExchangeLog::RegistrarSegredo(token);
    // Token is the complete Authorization value. Every later call passes it on as it stands, so
    // the prefix must not be added again.
    out.Token = QStringLiteral("Bearer ") + token;
    out.TipoToken = Valor(r.Json, QStringLiteral("data/token_type"));
  } else {
    out.Erro = MensagemDaResposta(r, status);
    out.Codigo = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

// Only the first city of the answer is read. Sucesso tells that the call succeeded, not that an id
// was found.
TnMunicipioResponse TnWSConsultadorMunicipio::Exec(const QString& codigoIbge, const QString& authorization) {
  int status = 0;
  const TnRespostaVHSys r =
      Chamar(QStringLiteral("GET"), QStringLiteral("v1/cidade?codigo_ibge=") + CodificarUrl(codigoIbge), {},
             MontarHeaders({QStringLiteral("Authorization"), authorization}), &status);
  TnMunicipioResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    out.ID = Valor(r.Json, QStringLiteral("data/0/id"));
  } else {
    out.Erro = MensagemDaResposta(r, status);
    out.CodigoErro = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

// GetId of the base class reaches this override through the virtual Exec. The key is the IBGE code
// alone, so a later call with another token still gets the first answer.
TnMunicipioResponse TnWSConsultadorMunicipioCache::Exec(const QString& codigoIbge, const QString& authorization) {
  const auto it = FDic.constFind(codigoIbge);
  if (it != FDic.constEnd()) return *it;
  // The qualified name is needed: a plain Exec would call this override again without end.
  const TnMunicipioResponse r = TnWSConsultadorMunicipio::Exec(codigoIbge, authorization);
  FDic.insert(codigoIbge, r);
  return r;
}

// Creates or updates the company with the same body; only verb and path depend on whether an Id is
// already known. The caller must fill Authorization, and IdCidade must by then be the gateway's
// city id, not the IBGE code.
TnDadosEmpresaResponse TnWSCadastroEmpresa::Exec(const TnWSAtualizacaoEmpresaRequest& q) {
  Json corpo = Json::object();
  corpo["endereco_principal"] = Json::object();
  // `end` refers into `corpo` and is last used before further keys are added to it, so it need not
  // outlive those insertions.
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
  const TnRespostaVHSys r = Chamar(
      atualizar ? QStringLiteral("PUT") : QStringLiteral("POST"),
      atualizar ? QStringLiteral("v1/empresa/atualizar/") + CodificarUrl(q.Id) : QStringLiteral("v1/empresa/salvar"),
      TnUtilJson::Escrever(corpo), MontarHeaders({QStringLiteral("Authorization"), q.Authorization}), &status);
  TnDadosEmpresaResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    out.Id = Valor(r.Json, QStringLiteral("data/id"));
    // The consumer id matters beyond this call: the configuration, the certificate and the note
    // calls all send it as a header. Token stays empty here, since it comes from the login.
    out.ConsumerId = Valor(r.Json, QStringLiteral("data/consumer_id"));
  } else {
    out.Erro = MensagemDaResposta(r, status);
    // The error code is read from a different place for each operation: at the top level for an
    // update, under `data` for a creation.
    out.CodigoErro = Valor(r.Json, atualizar ? QStringLiteral("code") : QStringLiteral("data/code"));
  }
  return out;
}

// Stores the office's city hall user and password for the company named by the consumer-id header.
// The operation nature and tax regime are fixed at "1" here; each note sends its own values for
// both.
TnWSEmpresaConfigResponse TnWSConfig::Exec(const TnWSEmpresaConfigRequest& q) {
  ExchangeLog::RegistrarSegredo(q.SenhaPrefeitura);
  Json corpo = {{"natureza_operacao", "1"},
                {"regime_tributacao", "1"},
                {"usuario_prefeitura", S(q.UsuarioPrefeitura)},
                {"senha_prefeitura", S(q.SenhaPrefeitura)}};
  int status = 0;
  const TnRespostaVHSys r = Chamar(
      QStringLiteral("POST"), QStringLiteral("v1/empresa/config"), TnUtilJson::Escrever(corpo),
      MontarHeaders({QStringLiteral("consumer-id"), q.ConsumerId, QStringLiteral("Authorization"), q.Authorization}),
      &status);
  TnWSEmpresaConfigResponse out;
  out.Sucesso = r.Sucesso;
  if (!r.Sucesso) {
    out.Erro = MensagemDaResposta(r, status);
    out.Codigo = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

// Needs all three headers: the consumer id from the company step, the token from the login, and
// the same secret key that the login used.
TnWSCadastroCertificadoResponse TnWSCadastroCertificado::Exec(const TnWSCadastroCertificadoRequest& q) {
  ExchangeLog::RegistrarSegredo(q.Base64);
  ExchangeLog::RegistrarSegredo(q.Senha);
  Json corpo = {{"certificado_base64", S(q.Base64)}, {"certificado_senha", S(q.Senha)}, {"certificado_tipo", "A1"}};
  int status = 0;
  const TnRespostaVHSys r =
      Chamar(QStringLiteral("POST"), QStringLiteral("v1/certificado/salvar"), TnUtilJson::Escrever(corpo),
             MontarHeaders({QStringLiteral("consumer-id"), q.ConsumerId, QStringLiteral("Authorization"),
                            q.Authorization, QStringLiteral("secret-key"), q.SecretKey}),
             &status);
  TnWSCadastroCertificadoResponse out;
  if (r.Sucesso) {
    out.Sucesso = true;
    out.Id = Valor(r.Json, QStringLiteral("data/id"));
    const QString expira = Valor(r.Json, QStringLiteral("data/certificado_expiracao"));
    const QDateTime d = LerDataGateway(expira);
    // An expiry that is present but unreadable turns an accepted certificate into a failure. A
    // missing one is tolerated and leaves DataExpiracao null.
    if (!expira.isEmpty() && !d.isValid()) {
      out.Sucesso = false;
      out.Erro =
          QStringLiteral("A data de expiração \"%1\" do certificado, dada pelo serviço VHSys, não pôde ser lida.")
              .arg(expira);
      return out;
    }
    // The day is taken in UTC: an expiry at 22:00 on 10 March at UTC-3 is dated 11 March.
    out.DataExpiracao = d.isValid() ? d.toUTC().date() : QDate();
  } else {
    out.Erro = MensagemDaResposta(r, status);
    out.CodigoErro = Valor(r.Json, QStringLiteral("code"));
  }
  return out;
}

// ---- repository --------------------------------------------------------------------

QString TnVhSysRepository::GetIdCliente(int codigoCliente, int codigoEscritorio) {
  // Emitir writes this row after saving a note. Before the client's first save there is none, and
  // the empty result goes out as `cliente/id`.
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QStringLiteral("CLIENTEAPITERCEIROS"), QStringLiteral("ID"),
                                                     QStringLiteral("CODIGOCLIENTE = ? AND CODIGOESCRIT = ?"),
                                                     {codigoCliente, codigoEscritorio});
  return v.isNull() ? QString() : v.toString();
}

QString TnVhSysRepository::GetIdEscrit(int codigoEscrit) {
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIOAPITERCEIROS"), QStringLiteral("ID"),
                                                     QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit});
  // A stored 0 counts as no id, like null. The empty result makes TnWSCadastroEmpresa create the
  // company instead of updating company 0.
  return v.isNull() || v.toString() == u"0" ? QString() : v.toString();
}

// ---- synchronisation ------------------------------------------------------------------

namespace {

// Sucesso stays false by default, and token and consumer id stay empty.
TnDadosEmpresaResponse Falha(const QString& erro, const QString& codigo) {
  TnDadosEmpresaResponse r;
  r.Erro = erro;
  r.CodigoErro = codigo;
  return r;
}

// The values are taken by column position, so the SELECT list and the indexes below must change
// together. For example, v[10] is TIPOINSCR, and the IBGE code is built from the two MUNICIPIO
// columns at 0 and 14.
TnWSAtualizacaoEmpresaRequest DadosEmpresa(int codigoEscrit) {
  TnWSAtualizacaoEmpresaRequest q;
  // The left joins return the office even when its establishment or municipality is missing; the
  // texts from the missing side then come out empty.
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
  // For an unknown office IdCidade stays empty, which the caller reports as a missing IBGE code
  // before asking for the city.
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
  // The id is parsed before the transaction opens, so a non-numeric one throws with nothing
  // written.
  bool ok = false;
  const qint64 n = id.toLongLong(&ok);
  if (!ok)
    throw Error(QStringLiteral("O serviço VHSys deu à empresa o identificador \"%1\", que não é um número.").arg(id));
  TransactionGuard guarda;
  // The insert runs only when the update touched no row, that is, for an office without a record
  // here yet.
  if (nDMSQLDataSet().UpDateValorCampo(QStringLiteral("ESCRITORIOAPITERCEIROS"), QStringLiteral("ID"), n,
                                       QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit}) == 0)
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID) VALUES (?, ?)"),
                               {codigoEscrit, n});
  guarda.commit();
}

}  // namespace

// The flag and the data belong to the calling object, so the generator, the query and the
// cancellation each synchronise for themselves. After a success the code passed in is no longer
// looked at: the data stays that of the office synchronised, so one object should serve one
// office.
bool SincronizarUmaVez(int codigoEscrit, bool& sincronizou, TnDadosEmpresaResponse& dados) {
  if (!sincronizou) dados = TnSincronizadorEmpresa().ExecComDadosBanco(codigoEscrit);
  sincronizou = dados.Sucesso;
  return sincronizou;
}

// Useful only after a successful synchronisation; a failed one leaves both values empty.
TnHeaders HeadersDaEmpresa(const TnDadosEmpresaResponse& dados) {
  return MontarHeaders({QStringLiteral("consumer-id"), dados.ConsumerId, QStringLiteral("Authorization"), dados.Token});
}

// Each step feeds the next: the login gives the token, the token opens the city lookup, the city
// id completes the company, and the company gives the consumer id needed for configuration and
// certificate. The first failure ends the chain with that step's message. Steps already done are
// not undone, and the next run goes through all of them again.
TnDadosEmpresaResponse TnSincronizadorEmpresa::ExecComDadosBanco(int codigoEscrit) {
  Settings& s = Settings::current();
  // Only the login is trimmed; password and secret key are taken exactly as stored, since a space
  // may belong to them.
  const QString login = s.value(QString::fromLatin1(kChaveLogin)).toString().trimmed();
  const QString senha = s.value(QString::fromLatin1(kChaveSenha)).toString();
  const QString chave = s.value(QString::fromLatin1(kChaveSecretKey)).toString();
  if (login.isEmpty() || senha.isEmpty() || chave.isEmpty())
    return Falha(QStringLiteral("A conta do serviço VHSys não está configurada: informe nas configurações da "
                                "instalação o login (%1), a senha (%2) e a chave secreta (%3).")
                     .arg(kChaveLogin, kChaveSenha, kChaveSecretKey),
                 {});
  const TCfgNfse cfg = CfgDoEscritorio(codigoEscrit);
  // Checked before the login, so an office without a certificate gets its message without reaching
  // the gateway.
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
    // Called only for the text it puts in `visto`, which the message shows; its result is not
    // used.
    CodigoIbgeEscritorio(codigoEscrit, &visto);
    return Falha(Vdconsts::text("ZuliSNfseEscritorioSemCodigoIbge", codigoEscrit, visto), {});
  }
  // The plain class is enough here, as one synchronisation asks for one city. The cache serves the
  // generator, which may build many notes.
  const TnMunicipioResponse m = TnWSConsultadorMunicipio().Exec(empresa.IdCidade, l.Token);
  if (!m.Sucesso) return Falha(m.Erro, m.CodigoErro);
  // Until here IdCidade held the IBGE code; from here on it holds the gateway's own city id, which
  // the company call expects.
  empresa.IdCidade = m.ID;

  const TnDadosEmpresaResponse e = TnWSCadastroEmpresa().Exec(empresa);
  if (!e.Sucesso) return Falha(e.Erro, e.CodigoErro);
  // Stored before configuration and certificate are tried. If either fails, the next run finds the
  // id and updates this company instead of creating another.
  GravarIdEscritorio(codigoEscrit, e.Id);

  TnWSEmpresaConfigRequest c;
  c.UsuarioPrefeitura = cfg.ExtrairURLDaCfgNfse(QStringLiteral("UsuarioPrefeitura"));
  c.SenhaPrefeitura = cfg.senha();
  // With no password configured, the `Token` entry of the configuration is sent in its place.
  if (c.SenhaPrefeitura.isEmpty()) c.SenhaPrefeitura = cfg.ExtrairURLDaCfgNfse(QStringLiteral("Token"));
  c.ConsumerId = e.ConsumerId;
  c.Authorization = l.Token;
  const TnWSEmpresaConfigResponse rc = TnWSConfig().Exec(c);
  if (!rc.Sucesso) return Falha(rc.Erro, rc.Codigo);

  TnWSCadastroCertificadoRequest cert;
  // The certificate's bytes travel as Base64, which is plain ASCII, so the Latin-1 conversion
  // loses nothing.
  cert.Base64 = QString::fromLatin1(certificado.toBase64());
  cert.Senha = cfg.senhaCertificado();
  cert.ConsumerId = e.ConsumerId;
  cert.SecretKey = chave;
  cert.Authorization = l.Token;
  const TnWSCadastroCertificadoResponse rcert = TnWSCadastroCertificado().Exec(cert);
  if (!rcert.Sucesso) return Falha(rcert.Erro, rcert.CodigoErro);

  // The result is put together from several steps: token from the login, consumer id from the
  // company, expiry from the certificate. Id is left empty, being already stored in the database.
  TnDadosEmpresaResponse ok;
  ok.Sucesso = true;
  ok.ConsumerId = e.ConsumerId;
  ok.Token = l.Token;
  ok.CertificadoVencimento = rcert.DataExpiracao;
  return ok;
}

}  // namespace zuli::nfse::vhsys
