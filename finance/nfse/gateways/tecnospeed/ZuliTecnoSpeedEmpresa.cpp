// The office's company and certificate kept in step at the TecnoSpeed
// gateway: read from the database, created or updated, the certificate
// asked for and sent when it is missing or expired.
#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "../ZuliGatewayProvedor.h"
#include "ZuliNfseTecnoSpeed.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::tecnospeed {

namespace {

// ---- the company --------------------------------------------------------------

struct TnEmpresa {
  // Text members come out of the database trimmed. A blank one is simply missing from the
  // document, because SetString skips blank text.
  QString Authorization, IDCertificado, NomeRazaoSocial, NomeFantasia, TipoConta, CnpjCpf, Email,
      RegimeTributarioEspecial, RegimeTributario, IdCidade, Logradouro, Bairro, Numero, Complemento, Cep, InscMunicipal,
      InscEstadual, Estado, TipoLogradouro, CodigoPais, DescricaoCidade, DescricaoPais, TipoBairro, TelefoneDDD,
      TelefoneNumero;
  // Producao is not read with the row; Executar sets it from the configuration after the
  // certificate step.
  bool Producao = false, SimplesNacional = false, CalculoAutomaticoIbpt = false;
  // DadosBanco, Login and Senha are filled by Executar just before the company is saved, so they
  // are still empty while the city and the certificate are checked.
  TnWSReqComDadosBanco DadosBanco;
  QString Login, Senha;
};

// One row describes the office's establishment. The joins are LEFT so that an office without a
// city, configuration or gateway row still yields the rest. With no office row at all, only the
// key and TipoBairro are set, and Executar stops on the empty IdCidade.
TnEmpresa PegarDadosEmpresa(int codigoEscrit, const QString& chave) {
  TnEmpresa e;
  e.Authorization = chave;
  e.TipoBairro = QStringLiteral("Bairro");
  // The readings below go by column position, 0 to 25 in the order of this list. A column added in
  // the middle shifts each later index.
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral(
          "SELECT A.IDCERTIFICADO, ES.NOMEESTAB, ES.NOMEFANTASIA, ES.TIPOINSCR, ES.INSCRFEDERAL, ES.INSCRMUNIC,"
          " ES.INSCRESTAD, ES.EMAIL, M.SIGLAESTADO, C.OPTANTESIMPLESNACIONAL, C.REGIMEESPECIALTRIBUTACAO,"
          " C.USALEITRANSPARENCIA, ES.ENDERECOESTAB, ES.BAIRROENDERESTAB, ES.NUMENDERESTAB, ES.COMPLENDERESTAB,"
          " ES.CEPENDERESTAB, M.CODIGORAIS, P.CODIGOPAIS, UF.ESTADOBRASIL, M.NOMEMUNIC, P.NOMEPAIS, ES.DDDFONE,"
          " ES.NUMEROFONE, ES.CODIGOTIPOLOGRAD, M.CODIGOFEDERAL"
          " FROM ESCRITORIO E"
          " LEFT JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB"
          " LEFT JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC"
          " LEFT JOIN ESTADO UF ON UF.SIGLAESTADO = M.SIGLAESTADO"
          " LEFT JOIN PAIS P ON P.CODIGOPAIS = UF.CODIGOPAIS"
          " LEFT JOIN ESCRITORIOAPITERCEIROS A ON A.CODIGOESCRIT = E.CODIGOESCRIT"
          " LEFT JOIN CFGESCRITORIO C ON C.CODIGOESCRIT = E.CODIGOESCRIT"
          " WHERE E.CODIGOESCRIT = ?"),
      {codigoEscrit});
  if (!linha) return e;
  const QVariantList& v = *linha;
  // Null and blank columns both become empty text, which the document builder later leaves out.
  const auto t = [&](int i) { return v[i].isNull() ? QString() : v[i].toString().trimmed(); };
  e.IDCertificado = t(0);
  e.NomeRazaoSocial = t(1);
  e.NomeFantasia = t(2);
  e.TipoConta = v[3].toInt() == 1 ? QStringLiteral("PF") : QStringLiteral("PJ");
  // The digits alone are kept, since they form the gateway's paths: 11.222.333/0001-81 is asked
  // for as certificado/11222333000181.
  e.CnpjCpf = Nutil::InscrFederalCanonica(t(4));
  e.InscMunicipal = t(5);
  e.InscEstadual = t(6);
  e.Email = t(7);
  e.Estado = t(8);
  // OPTANTESIMPLESNACIONAL feeds two members: "1" gives simplesNacional true and regimeTributario
  // 1, while "0" gives false and 0.
  e.SimplesNacional = t(9) == u"1";
  e.RegimeTributario = t(9);
  e.RegimeTributarioEspecial = t(10);
  // Null, blank and "0" switch the calculation off; any other text switches it on.
  e.CalculoAutomaticoIbpt = !t(11).isEmpty() && t(11) != u"0";
  e.Logradouro = t(12);
  e.Bairro = t(13);
  e.Numero = t(14);
  e.Complemento = t(15);
  e.Cep = t(16);
  // The gateway names its cities by the IBGE code.
  e.IdCidade = CodigoMunicipioIbge(v[25], v[17]);
  // The state's own flag decides whether the address is Brazilian, not the joined country. A state
  // flagged 1 but tied to country 99 still goes out as 1058 and "Brasil".
  const bool brasil = v[19].toInt() == 1;
  e.CodigoPais = v[18].isNull() || brasil ? QStringLiteral("1058") : t(18);
  e.DescricaoCidade = t(20);
  e.DescricaoPais = v[21].isNull() || brasil ? QStringLiteral("Brasil") : t(21);
  e.TelefoneDDD = t(22);
  e.TelefoneNumero = t(23);
  // A null code converts to 0, which TipoLogradouro turns into "Rua".
  e.TipoLogradouro = TipoLogradouro(v[24].toInt());
  return e;
}

// A number member written from its text; an empty text leaves it out.
void NumeroOpcional(TnJsonCaminho& j, const QString& caminho, const QString& texto) {
  // NumeroDoTexto raises an error on blank text, so the blank must be caught here. Text that is
  // filled in but is not a number still raises, naming the path.
  if (!texto.trimmed().isEmpty()) j.SetValor(caminho, NumeroDoTexto(caminho, texto));
}

// Each slash in a path opens a nested object. SetString drops blank text, while SetValor writes
// its value even when it is false or 0, so flags such as producao are present in each document.
Json DocumentoEmpresa(const TnEmpresa& e) {
  TnJsonCaminho j;
  j.SetString("cpfCnpj", e.CnpjCpf)
      .SetString("inscricaoMunicipal", e.InscMunicipal)
      .SetString("inscricaoEstadual", e.InscEstadual)
      .SetString("razaoSocial", e.NomeRazaoSocial)
      .SetString("nomeFantasia", e.NomeFantasia)
      .SetString("certificado", e.IDCertificado)
      .SetValor("simplesNacional", e.SimplesNacional);
  NumeroOpcional(j, "regimeTributario", e.RegimeTributario);
  NumeroOpcional(j, "regimeTributarioEspecial", e.RegimeTributarioEspecial);
  j.SetString("endereco/bairro", e.Bairro)
      .SetString("endereco/cep", e.Cep)
      .SetString("endereco/codigoCidade", e.IdCidade)
      .SetString("endereco/estado", e.Estado)
      .SetString("endereco/logradouro", e.Logradouro)
      .SetString("endereco/numero", e.Numero)
      .SetString("endereco/tipoLogradouro", e.TipoLogradouro)
      .SetString("endereco/codigoPais", e.CodigoPais)
      .SetString("endereco/complemento", e.Complemento)
      .SetString("endereco/descricaoCidade", e.DescricaoCidade)
      .SetString("endereco/descricaoPais", e.DescricaoPais)
      .SetString("endereco/tipoBairro", e.TipoBairro)
      .SetString("telefone/numero", e.TelefoneNumero)
      .SetString("telefone/ddd", e.TelefoneDDD)
      .SetString("email", e.Email)
      .SetValor("nfse/ativo", true)
      .SetValor("nfse/tipoContrato", 0)
      .SetValor("nfse/config/producao", e.Producao);
  NumeroOpcional(j, "nfse/config/rps/lote", e.DadosBanco.NumeroLote);
  // The numbering travels as an array with one object. Number "42" and series "A1" give
  // [{"numero":42,"serie":"A1"}]; with both blank the array holds an empty object.
  Json numeracao = Json::object();
  // Tested here rather than through NumeroOpcional because the value goes into this small object,
  // not into a path of the document.
  if (!e.DadosBanco.Numero.trimmed().isEmpty())
    numeracao["numero"] = NumeroDoTexto("nfse/config/rps/numeracao/numero", e.DadosBanco.Numero);
  if (!e.DadosBanco.Serie.trimmed().isEmpty()) numeracao["serie"] = S(e.DadosBanco.Serie);
  j.SetSubjson("nfse/config/rps/numeracao", Json::array({numeracao}))
      .SetValor("nfse/config/rps/numeracaoAutomatica", false)
      .SetString("nfse/config/prefeitura/login", e.Login)
      .SetString("nfse/config/prefeitura/senha", e.Senha)
      .SetValor("nfse/config/email/envio", true)
      .SetValor("nfse/config/calculoAutomaticoIbpt/ativo", e.CalculoAutomaticoIbpt);
  return j.Objeto();
}

// `arquivo` names the company's document when it was written.
TnResponseComum SalvarEmpresa(const TnEmpresa& e, bool existe, QString& arquivo) {
  const Json doc = DocumentoEmpresa(e);
  // The text to send is fixed before the copy is masked, so the masking below cannot reach the
  // gateway.
  const QString texto = TnUtilJson::Escrever(doc);
  // A blank folder means no copy is written and `arquivo` stays as the caller passed it; this is
  // how a mere query leaves no file.
  if (!e.DadosBanco.PathDir.trimmed().isEmpty()) {
    Json copia = doc;
    // Only the copy on disk loses the city hall password. The contains test keeps a masked
    // password from appearing where none was sent.
    if (copia["nfse"]["config"]["prefeitura"].contains("senha")) copia["nfse"]["config"]["prefeitura"]["senha"] = "***";
    // The name is glued straight to the folder, so PathDir must end with its separator. RPS 42 of
    // the test company gives JsonEnvidoEmpresa_11222333000181_RPS_42.json.
    arquivo = e.DadosBanco.PathDir + QStringLiteral("JsonEnvidoEmpresa_") + e.CnpjCpf + QStringLiteral("_RPS_") +
              e.DadosBanco.Numero + QStringLiteral(".json");
    Nutilarquivo::GravarArquivo(TnUtilJson::Escrever(copia), arquivo);
  }
  TnHttpPoint http(Gateway());
  // A known company is changed under its own CNPJ; a new one is posted to the collection, its CNPJ
  // travelling only inside the document.
  const TnResponseJson r = existe ? http.Patch(QStringLiteral("empresa/") + e.CnpjCpf, texto, Chave(e.Authorization))
                                  : http.Post(QStringLiteral("empresa"), texto, Chave(e.Authorization));
  TnResponseComum out;
  // 200 is the one status taken as success, for the creation as well as for the update.
  if (r.CodeResponse == 200) {
    out.Sucesso = true;
    out.Codigo = QStringLiteral("200");
    return out;
  }
  // The two calls carry their refusal text in different members. When that member is empty, Recusa
  // falls back to a line with the HTTP status.
  Recusa(out, r, Ler(r.JsonResponse), existe ? QStringLiteral("error/message") : QStringLiteral("data/message"));
  out.AddMensagem(ListaFields(r.JsonResponse));
  return out;
}

// ---- the certificate ------------------------------------------------------------

struct TnConsultaCertificado {
  // Sucesso and CertificadoExpirado together choose Executar's next step: success adopts the id,
  // an expired certificate stops the run, and neither of them leads to an upload.
  TnResponseComum Comum;
  QString IDCertificado;
  bool CertificadoExpirado = false;
};

const QString kVencido = QStringLiteral(
    "Certificado Vencido. Favor acessar a rotina Cadastros \\ NFSe \\ Configuração de Sistema NFSe  e efetuar a troca "
    "do Certificado.");

// Asks for the certificate the gateway holds for this CNPJ. `idBanco` is the id recorded here,
// needed to tell an expired certificate already in use from some other one.
TnConsultaCertificado ConsultarCertificado(const QString& cnpj, const QString& idBanco, const QString& chave) {
  const TnResponseJson r = TnHttpPoint(Gateway()).Get(QStringLiteral("certificado/") + cnpj, Chave(chave));
  const Json j = Ler(r.JsonResponse);
  TnConsultaCertificado out;
  // A refusal leaves CertificadoExpirado false, so Executar goes on to send the office's
  // certificate.
  if (r.CodeResponse != 200) {
    Recusa(out.Comum, r, j, QStringLiteral("error/message"));
    return out;
  }
  out.Comum.Sucesso = true;
  out.Comum.Codigo = QStringLiteral("200");
  out.IDCertificado = Valor(j, QStringLiteral("id"));
  const QString vencimento = Valor(j, QStringLiteral("vencimento"));
  const QDateTime expira = LerDataGateway(vencimento);
  // A date that cannot be read must not pass for a valid certificate, so the run ends with the
  // offending text in the message.
  if (!expira.isValid())
    throw Error(QStringLiteral("O vencimento \"%1\" do certificado, dado pelo serviço TecnoSpeed, não pôde ser lido.")
                    .arg(vencimento));
  // A certificate holds through the whole of its last day.
  if (Clock::current().now() > QDateTime(expira.date().addDays(1), QTime(0, 0))) {
    out.Comum.Sucesso = false;
    out.Comum.Codigo = QStringLiteral("400");
    // Only an expired certificate equal to the recorded one asks the user for a new file. If
    // cert-0 is recorded and the gateway holds an expired cert-1, the flag stays false and the
    // configured certificate is uploaded.
    out.CertificadoExpirado = !idBanco.isEmpty() && idBanco == out.IDCertificado;
    out.Comum.AddMensagem(kVencido);
  }
  // The holder's name is expected to carry the CNPJ. A name without it turns even a certificate
  // still in date into a failure, and the flag set above is left as it was.
  if (!Valor(j, QStringLiteral("nome")).contains(cnpj)) {
    out.Comum.Sucesso = false;
    out.Comum.Codigo = QStringLiteral("400");
  }
  return out;
}

struct TnCadastroCertificado {
  TnResponseComum Comum;
  QString Id;
};

// Sends the configured PKCS#12 file with its password and answers the id the gateway gave it, or
// the id of the certificate it says it already has.
TnCadastroCertificado EnviarCertificado(const TCfgNfse& cfg, const QString& chave) {
  const QByteArray pkcs12 = cfg.certificado();
  if (pkcs12.isEmpty())
    throw Error(QStringLiteral("A configuração de NFS-e não tem o certificado digital que o serviço TecnoSpeed pede."));
  // A private file of the run, removed when the upload is done.
  QTemporaryFile arquivo;
  // The X's are replaced with a unique name. The object removes the file when it goes out of
  // scope, on the error paths too.
  arquivo.setFileTemplate(QDir::tempPath() + QStringLiteral("/zuli-cert-XXXXXX.pfx"));
  // The form is given only the file's name, so the bytes must have left Qt's buffer first; without
  // the flush the upload could read a short file.
  if (!arquivo.open() || arquivo.write(pkcs12) != pkcs12.size() || !arquivo.flush())
    throw Error(QStringLiteral("O certificado digital não pôde ser preparado para o envio."));
  arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString senha = cfg.senhaCertificado();
  // The password is registered before the request that carries it, so that the exchange log can
  // leave it out.
  ExchangeLog::RegistrarSegredo(senha);
  const TnResponseJson r = TnHttpPoint(Gateway()).PostFormulario(
      QStringLiteral("certificado"),
      {{QStringLiteral("arquivo"), {}, arquivo.fileName(), QStringLiteral("application/x-pkcs12")},
       {QStringLiteral("senha"), senha, {}, {}}},
      Chave(chave));
  const Json j = Ler(r.JsonResponse);
  TnCadastroCertificado out;
  if (r.CodeResponse == 201) {
    out.Comum.Sucesso = true;
    out.Comum.Codigo = QStringLiteral("201");
    out.Id = Valor(j, QStringLiteral("data/id"));
    return out;
  }
  Recusa(out.Comum, r, j, QStringLiteral("error/message"));
  // A certificate the gateway already has is as good as one just sent. The refusal is turned back
  // into success and the id comes from error/data/current/id; the code and message Recusa stored
  // stay behind, but Executar looks only at Sucesso.
  if (Valor(j, QStringLiteral("error/message")).contains(QStringLiteral("Já existe um Certificado"))) {
    out.Comum.Sucesso = true;
    out.Id = Valor(j, QStringLiteral("error/data/current/id"));
  }
  return out;
}

// Updates the office's row and inserts one only when no row was touched. The update changes
// IDCERTIFICADO alone, because ID in the same row belongs to the other gateway's company.
void GravarNoBanco(int codigoEscrit, const QString& idCertificado) {
  TransactionGuard guarda;
  if (nDMSQLDataSet().UpDateValorCampo(QStringLiteral("ESCRITORIOAPITERCEIROS"), QStringLiteral("IDCERTIFICADO"),
                                       idCertificado, QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit}) == 0)
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) VALUES (?, 0, ?)"),
        {codigoEscrit, idCertificado});
  guarda.commit();
}

// Takes the response by value and returns it marked as failed, so what was already gathered, such
// as the key, goes back with the failed step's code and messages.
TnDadosEmpresaResponse Falhou(TnDadosEmpresaResponse r, const TnResponseComum& passo) {
  r.ResponseComum.Sucesso = false;
  r.ResponseComum.Codigo = passo.Codigo;
  for (const QString& m : passo.Mensagem) r.ResponseComum.AddMensagem(m);
  // A step that brought no message still answers with one, built from its code.
  if (r.ResponseComum.Mensagem.isEmpty())
    r.ResponseComum.AddMensagem(QStringLiteral("O serviço TecnoSpeed recusou o certificado (%1).").arg(passo.Codigo));
  return r;
}

}  // namespace

// Codes outside the list, 0 included, become "Rua": 4 gives "Avenida" and 99 gives "Rua".
QString TipoLogradouro(int codigo) {
  switch (codigo) {
    case 2:
      return QStringLiteral("Alameda");
    case 4:
      return QStringLiteral("Avenida");
    case 6:
      return QStringLiteral("Chácara");
    case 7:
      return QStringLiteral("Colônia");
    case 8:
      return QStringLiteral("Condomínio");
    case 13:
      return QStringLiteral("Estrada");
    case 15:
      return QStringLiteral("Fazenda");
    case 28:
      return QStringLiteral("Praça");
    case 32:
      return QStringLiteral("Rodovia");
    case 35:
      return QStringLiteral("Sítio");
    case 36:
      return QStringLiteral("Travessa");
    case 102:
      return QStringLiteral("Eqnp");
    case 103:
      return QStringLiteral("Estância");
    case 104:
      return QStringLiteral("Prolongamento");
    case 105:
      return QStringLiteral("Vicinal");
    default:
      return QStringLiteral("Rua");
  }
}

// Used when a batch is sent: an existing company is brought up to date with the request's
// numbering.
TnDadosEmpresaResponse TnSincronizadorEmpresa::ExecComDadosBanco(const TnWSReqComDadosBanco& req) {
  return Executar(req, true);
}

// Used by queries: a missing company is created, but an existing one is left as it is. The
// certificate is still checked, and sent if needed.
TnDadosEmpresaResponse TnSincronizadorEmpresa::ExecConsultarCadastros(const TnWSReqComDadosBanco& req) {
  TnWSReqComDadosBanco semArquivo = req;
  // Clearing the folder in the copy is what keeps SalvarEmpresa from writing a file.
  semArquivo.PathDir.clear();
  return Executar(semArquivo, false);
}

// Runs in a fixed order: key, office data, city, certificate, then company. The certificate has to
// come before the company because its id is part of the company's document.
TnDadosEmpresaResponse TnSincronizadorEmpresa::Executar(const TnWSReqComDadosBanco& req, bool atualizar) {
  TnDadosEmpresaResponse resp;
  // Success is assumed from the start, so the plain returns further down need no further marking.
  resp.ResponseComum.Sucesso = true;
  const TCfgNfse cfg = CfgDoEscritorio(req.CodigoEscrit);
  resp.Authorization = cfg.ExtrairURLDaCfgNfse(QStringLiteral("TokenApi"));
  if (resp.Authorization.trimmed().isEmpty()) {
    resp.ResponseComum.Sucesso = false;
    resp.ResponseComum.AddMensagem(
        QStringLiteral(
            "A chave \"TokenApi\" do serviço TecnoSpeed não está preenchida na configuração de NFS-e do escritório %1.")
            .arg(req.CodigoEscrit));
    return resp;
  }
  // Registered before the first request, since each one carries the key in a header.
  ExchangeLog::RegistrarSegredo(resp.Authorization);
  TnEmpresa e = PegarDadosEmpresa(req.CodigoEscrit, resp.Authorization);
  // Without an IBGE code neither the city query nor the address could be built. The second lookup
  // is made for `visto`, the value shown in the message.
  if (e.IdCidade.isEmpty()) {
    QString visto;
    CodigoIbgeEscritorio(req.CodigoEscrit, &visto);
    resp.ResponseComum.Sucesso = false;
    resp.ResponseComum.AddMensagem(Vdconsts::text("ZuliSNfseEscritorioSemCodigoIbge", req.CodigoEscrit, visto));
    return resp;
  }

  {
    const TnResponseJson r =
        TnHttpPoint(Gateway()).Get(QStringLiteral("nfse/cidades/") + e.IdCidade, Chave(resp.Authorization));
    // A city the gateway does not answer for ends the run before a certificate is sent or a row is
    // written.
    if (r.CodeResponse != 200) {
      TnResponseComum c;
      Recusa(c, r, Ler(r.JsonResponse), QStringLiteral("error/message"));
      return Falhou(resp, c);
    }
  }

  // Kept apart because e.IDCertificado is overwritten below, and the comparison after it decides
  // whether the table needs writing.
  const QString idBanco = e.IDCertificado;
  try {
    const TnConsultaCertificado c = ConsultarCertificado(e.CnpjCpf, idBanco, resp.Authorization);
    if (c.Comum.Sucesso) {
      e.IDCertificado = c.IDCertificado;
    } else if (c.CertificadoExpirado) {
      return Falhou(resp, c.Comum);
    } else {
      const TnCadastroCertificado enviado = EnviarCertificado(CfgDoEscritorio(req.CodigoEscrit), resp.Authorization);
      if (!enviado.Comum.Sucesso) return Falhou(resp, enviado.Comum);
      e.IDCertificado = enviado.Id;
    }
    // Written before the company is saved, so the new id is kept even if the gateway then refuses
    // the company.
    if (e.IDCertificado != idBanco) GravarNoBanco(req.CodigoEscrit, e.IDCertificado);
  } catch (const std::exception& ex) {
    // An exception from the certificate query, the upload or the table write leaves as one Error
    // with its text in brackets. Refused answers do not pass here; they return through Falhou.
    throw Error(QStringLiteral("Falha na conexão. Tente novamente! (%1)").arg(QString::fromUtf8(ex.what())));
  }

  e.Login = cfg.ExtrairURLDaCfgNfse(QStringLiteral("UsuarioPrefeitura"));
  e.Senha = cfg.senha();
  // The configuration's Token stands in for the password when none is filled in.
  if (e.Senha.isEmpty()) e.Senha = cfg.ExtrairURLDaCfgNfse(QStringLiteral("Token"));
  ExchangeLog::RegistrarSegredo(e.Senha);
  e.DadosBanco = req;
  bool numero = false;
  const int ambiente = cfg.tipoAmbiente.toInt(&numero);
  // A blank or non-numeric environment counts as 1, production. "1" gives true, "2" gives false.
  e.Producao = (numero ? ambiente : 1) == 1;

  const TnResponseJson consulta =
      TnHttpPoint(Gateway()).Get(QStringLiteral("empresa/") + e.CnpjCpf, Chave(resp.Authorization));
  // Any status but 200 is read as a company not yet registered and leads to a creation.
  const bool existe = consulta.CodeResponse == 200;
  // For a query the existing company is enough; ArquivoEmpresa stays empty.
  if (existe && !atualizar) return resp;
  const TnResponseComum salvo = SalvarEmpresa(e, existe, resp.ArquivoEmpresa);
  if (!salvo.Sucesso) return Falhou(resp, salvo);
  return resp;
}

}  // namespace zuli::nfse::tecnospeed
