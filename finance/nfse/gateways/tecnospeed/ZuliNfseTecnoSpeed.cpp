#include "ZuliNfseTecnoSpeed.h"

#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "../ZuliGatewayProvedor.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::tecnospeed {

const TnDescricaoGateway& Gateway() {
  static const TnDescricaoGateway g{.Nome = QStringLiteral("TecnoSpeed"),
                                    .ChaveUrlBase = QString::fromLatin1(kChaveUrl),
                                    .UrlBasePadrao = QStringLiteral("https://api.tecnospeed.com.br/nfse/"),
                                    .MembrosSecretos = {QStringLiteral("senha")}};
  return g;
}

QString ListaFields(const QString& resposta) {
  const qsizetype i = resposta.indexOf(QLatin1String("fields"));
  if (i < 0) return {};
  const qsizetype inicio = i + 10;
  if (inicio >= resposta.size()) return {};
  const qsizetype fim = resposta.indexOf(u'}', inicio);
  QString lista = resposta.mid(inicio, fim < 0 ? -1 : fim - inicio);
  return lista.remove(u'"');
}

namespace {

std::string S(const QString& t) { return t.toStdString(); }

void Passo(InProgresso* p) {
  if (p) p->Passo();
}

TnHeaders Chave(const QString& chave) { return MontarHeaders({QStringLiteral("x-api-key"), chave}); }

// A refused answer: its status and its message (or what came back when it has none).
void Recusa(TnResponseComum& r, const TnResponseJson& http, const Json& j, const QString& caminho) {
  r.Sucesso = false;
  r.Codigo = QString::number(http.CodeResponse);
  QString m = Valor(j, caminho);
  if (m.isEmpty())
    m = j.empty()
            ? QStringLiteral("A resposta do serviço TecnoSpeed não pôde ser lida (HTTP %1).").arg(http.CodeResponse)
            : QStringLiteral("O serviço TecnoSpeed recusou o pedido (HTTP %1).").arg(http.CodeResponse);
  r.AddMensagem(m);
}

// A date of the gateway's "yyyy-mm-dd…" texts; null when it does not read.
QDateTime Data(const QString& texto) {
  const QDate d = QDate::fromString(texto.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// ---- the company --------------------------------------------------------------

struct TnEmpresa {
  QString Authorization, IDCertificado, NomeRazaoSocial, NomeFantasia, TipoConta, CnpjCpf, Email,
      RegimeTributarioEspecial, RegimeTributario, IdCidade, Logradouro, Bairro, Numero, Complemento, Cep, InscMunicipal,
      InscEstadual, Estado, TipoLogradouro, CodigoPais, DescricaoCidade, DescricaoPais, TipoBairro, TelefoneDDD,
      TelefoneNumero;
  bool Producao = false, SimplesNacional = false, CalculoAutomaticoIbpt = false;
  TnWSReqComDadosBanco DadosBanco;
  QString Login, Senha;
};

TnEmpresa PegarDadosEmpresa(int codigoEscrit, const QString& chave) {
  TnEmpresa e;
  e.Authorization = chave;
  e.TipoBairro = QStringLiteral("Bairro");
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
  const auto t = [&](int i) { return v[i].isNull() ? QString() : v[i].toString().trimmed(); };
  e.IDCertificado = t(0);
  e.NomeRazaoSocial = t(1);
  e.NomeFantasia = t(2);
  e.TipoConta = v[3].toInt() == 1 ? QStringLiteral("PF") : QStringLiteral("PJ");
  e.CnpjCpf = Nutil::InscrFederalCanonica(t(4));
  e.InscMunicipal = t(5);
  e.InscEstadual = t(6);
  e.Email = t(7);
  e.Estado = t(8);
  e.SimplesNacional = t(9) == u"1";
  e.RegimeTributario = t(9);
  e.RegimeTributarioEspecial = t(10);
  e.CalculoAutomaticoIbpt = !t(11).isEmpty() && t(11) != u"0";
  e.Logradouro = t(12);
  e.Bairro = t(13);
  e.Numero = t(14);
  e.Complemento = t(15);
  e.Cep = t(16);
  // The gateway names its cities by the IBGE code.
  e.IdCidade = CodigoMunicipioIbge(v[25], v[17]);
  const bool brasil = v[19].toInt() == 1;
  e.CodigoPais = v[18].isNull() || brasil ? QStringLiteral("1058") : t(18);
  e.DescricaoCidade = t(20);
  e.DescricaoPais = v[21].isNull() || brasil ? QStringLiteral("Brasil") : t(21);
  e.TelefoneDDD = t(22);
  e.TelefoneNumero = t(23);
  e.TipoLogradouro = TipoLogradouro(v[24].toInt());
  return e;
}

// A number member written from its text; an empty text leaves it out.
void NumeroOpcional(TnJsonCaminho& j, const QString& caminho, const QString& texto) {
  if (!texto.trimmed().isEmpty()) j.SetValor(caminho, NumeroDoTexto(caminho, texto));
}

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
  Json numeracao = Json::object();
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
  const QString texto = TnUtilJson::Escrever(doc);
  if (!e.DadosBanco.PathDir.trimmed().isEmpty()) {
    Json copia = doc;
    if (copia["nfse"]["config"]["prefeitura"].contains("senha")) copia["nfse"]["config"]["prefeitura"]["senha"] = "***";
    arquivo = e.DadosBanco.PathDir + QStringLiteral("JsonEnvidoEmpresa_") + e.CnpjCpf + QStringLiteral("_RPS_") +
              e.DadosBanco.Numero + QStringLiteral(".json");
    Nutilarquivo::GravarArquivo(TnUtilJson::Escrever(copia), arquivo);
  }
  TnHttpPoint http(Gateway());
  const TnResponseJson r = existe ? http.Patch(QStringLiteral("empresa/") + e.CnpjCpf, texto, Chave(e.Authorization))
                                  : http.Post(QStringLiteral("empresa"), texto, Chave(e.Authorization));
  TnResponseComum out;
  if (r.CodeResponse == 200) {
    out.Sucesso = true;
    out.Codigo = QStringLiteral("200");
    return out;
  }
  Recusa(out, r, Ler(r.JsonResponse), existe ? QStringLiteral("error/message") : QStringLiteral("data/message"));
  out.AddMensagem(ListaFields(r.JsonResponse));
  return out;
}

// ---- the certificate ------------------------------------------------------------

struct TnConsultaCertificado {
  TnResponseComum Comum;
  QString IDCertificado;
  bool CertificadoExpirado = false;
};

const QString kVencido = QStringLiteral(
    "Certificado Vencido. Favor acessar a rotina Cadastros \\ NFSe \\ Configuração de Sistema NFSe  e efetuar a troca "
    "do Certificado.");

TnConsultaCertificado ConsultarCertificado(const QString& cnpj, const QString& idBanco, const QString& chave) {
  const TnResponseJson r = TnHttpPoint(Gateway()).Get(QStringLiteral("certificado/") + cnpj, Chave(chave));
  const Json j = Ler(r.JsonResponse);
  TnConsultaCertificado out;
  if (r.CodeResponse != 200) {
    Recusa(out.Comum, r, j, QStringLiteral("error/message"));
    return out;
  }
  out.Comum.Sucesso = true;
  out.Comum.Codigo = QStringLiteral("200");
  out.IDCertificado = Valor(j, QStringLiteral("id"));
  const QString vencimento = Valor(j, QStringLiteral("vencimento"));
  const QDateTime expira = LerDataGateway(vencimento);
  if (!expira.isValid())
    throw Error(QStringLiteral("O vencimento \"%1\" do certificado, dado pelo serviço TecnoSpeed, não pôde ser lido.")
                    .arg(vencimento));
  // A certificate holds through the whole of its last day.
  if (Clock::current().now() > QDateTime(expira.date().addDays(1), QTime(0, 0))) {
    out.Comum.Sucesso = false;
    out.Comum.Codigo = QStringLiteral("400");
    out.CertificadoExpirado = !idBanco.isEmpty() && idBanco == out.IDCertificado;
    out.Comum.AddMensagem(kVencido);
  }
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

TnCadastroCertificado EnviarCertificado(const TCfgNfse& cfg, const QString& chave) {
  const QByteArray pkcs12 = cfg.certificado();
  if (pkcs12.isEmpty())
    throw Error(QStringLiteral("A configuração de NFS-e não tem o certificado digital que o serviço TecnoSpeed pede."));
  // A private file of the run, removed when the upload is done.
  QTemporaryFile arquivo;
  arquivo.setFileTemplate(QDir::tempPath() + QStringLiteral("/zuli-cert-XXXXXX.pfx"));
  if (!arquivo.open() || arquivo.write(pkcs12) != pkcs12.size() || !arquivo.flush())
    throw Error(QStringLiteral("O certificado digital não pôde ser preparado para o envio."));
  arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString senha = cfg.senhaCertificado();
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
  if (Valor(j, QStringLiteral("error/message")).contains(QStringLiteral("Já existe um Certificado"))) {
    out.Comum.Sucesso = true;
    out.Id = Valor(j, QStringLiteral("error/data/current/id"));
  }
  return out;
}

void GravarNoBanco(int codigoEscrit, const QString& idCertificado) {
  TransactionGuard guarda;
  if (nDMSQLDataSet().UpDateValorCampo(QStringLiteral("ESCRITORIOAPITERCEIROS"), QStringLiteral("IDCERTIFICADO"),
                                       idCertificado, QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit}) == 0)
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) VALUES (?, 0, ?)"),
        {codigoEscrit, idCertificado});
  guarda.commit();
}

TnDadosEmpresaResponse Falhou(TnDadosEmpresaResponse r, const TnResponseComum& passo) {
  r.ResponseComum.Sucesso = false;
  r.ResponseComum.Codigo = passo.Codigo;
  for (const QString& m : passo.Mensagem) r.ResponseComum.AddMensagem(m);
  if (r.ResponseComum.Mensagem.isEmpty())
    r.ResponseComum.AddMensagem(QStringLiteral("O serviço TecnoSpeed recusou o certificado (%1).").arg(passo.Codigo));
  return r;
}

}  // namespace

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

TnDadosEmpresaResponse TnSincronizadorEmpresa::ExecComDadosBanco(const TnWSReqComDadosBanco& req) {
  return Executar(req, true);
}

TnDadosEmpresaResponse TnSincronizadorEmpresa::ExecConsultarCadastros(const TnWSReqComDadosBanco& req) {
  TnWSReqComDadosBanco semArquivo = req;
  semArquivo.PathDir.clear();
  return Executar(semArquivo, false);
}

TnDadosEmpresaResponse TnSincronizadorEmpresa::Executar(const TnWSReqComDadosBanco& req, bool atualizar) {
  TnDadosEmpresaResponse resp;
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
  ExchangeLog::RegistrarSegredo(resp.Authorization);
  TnEmpresa e = PegarDadosEmpresa(req.CodigoEscrit, resp.Authorization);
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
    if (r.CodeResponse != 200) {
      TnResponseComum c;
      Recusa(c, r, Ler(r.JsonResponse), QStringLiteral("error/message"));
      return Falhou(resp, c);
    }
  }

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
    if (e.IDCertificado != idBanco) GravarNoBanco(req.CodigoEscrit, e.IDCertificado);
  } catch (const std::exception& ex) {
    throw Error(QStringLiteral("Falha na conexão. Tente novamente! (%1)").arg(QString::fromUtf8(ex.what())));
  }

  e.Login = cfg.ExtrairURLDaCfgNfse(QStringLiteral("UsuarioPrefeitura"));
  e.Senha = cfg.senha();
  if (e.Senha.isEmpty()) e.Senha = cfg.ExtrairURLDaCfgNfse(QStringLiteral("Token"));
  ExchangeLog::RegistrarSegredo(e.Senha);
  e.DadosBanco = req;
  bool numero = false;
  const int ambiente = cfg.tipoAmbiente.toInt(&numero);
  e.Producao = (numero ? ambiente : 1) == 1;

  const TnResponseJson consulta =
      TnHttpPoint(Gateway()).Get(QStringLiteral("empresa/") + e.CnpjCpf, Chave(resp.Authorization));
  const bool existe = consulta.CodeResponse == 200;
  if (existe && !atualizar) return resp;
  const TnResponseComum salvo = SalvarEmpresa(e, existe, resp.ArquivoEmpresa);
  if (!salvo.Sucesso) return Falhou(resp, salvo);
  return resp;
}

// ---- issue ----------------------------------------------------------------------------

namespace {

Json Num(const Field* f) { return Numero(Dec(f)); }

QString Discriminacao(QString t) {
  t.replace(QStringLiteral("\r\r"), QStringLiteral("|"));
  t.replace(u'\r', u'|');
  return t;
}

QString CodigoTributacao(int codigoEscrit, int codigoCliente) {
  const auto linha =
      nDMConexao().PrimeiraLinha(QStringLiteral("SELECT SC.CFPS, E.CODIGOTRIBMUNICSERVICO FROM SERVICOCONTRATO SC"
                                                " JOIN ESCRITORIO E ON E.CODIGOESCRIT = SC.CODIGOESCRIT"
                                                " WHERE SC.CODIGOESCRIT = ? AND SC.CODIGOCLIENTE = ?"),
                                 {codigoEscrit, codigoCliente});
  if (!linha) return {};
  const QString cfps = (*linha)[0].toString().trimmed();
  return (cfps.isEmpty() ? (*linha)[1].toString().trimmed() : cfps).left(20);
}

TnResponseComum Emitir(const TnGeradorLoteRequest& req, const QString& json, const QString& chave) {
  const TnResponseJson r = TnHttpPoint(Gateway()).Post(QStringLiteral("nfse"), json, Chave(chave));
  const Json j = Ler(r.JsonResponse);
  TnResponseComum out;
  if (r.CodeResponse != 200) {
    out.Codigo = QString::number(r.CodeResponse);
    QString m = Valor(j, QStringLiteral("error/message"));
    if (r.CodeResponse == 409)
      m += QStringLiteral(" - Situação:") + Valor(j, QStringLiteral("error/data/current/situacao")) +
           QStringLiteral(" - Codigo Verificação:") + Valor(j, QStringLiteral("error/data/current/codigoVerificacao")) +
           QStringLiteral(" - Emissao:") + Valor(j, QStringLiteral("error/data/current/emissao"));
    if (m.isEmpty())
      m = j.empty()
              ? QStringLiteral("A resposta do serviço TecnoSpeed não pôde ser lida (HTTP %1).").arg(r.CodeResponse)
              : QStringLiteral("O serviço TecnoSpeed recusou a nota (HTTP %1).").arg(r.CodeResponse);
    out.AddMensagem(m);
    out.AddMensagem(ListaFields(r.JsonResponse));
    return out;
  }
  const auto documentos = j.find("documents");
  if (documentos == j.end() || !documentos->is_array())
    throw Error(
        QStringLiteral("O serviço TecnoSpeed aceitou a nota sem dar os documentos dela (\"documents\"); "
                       "consulte o lote antes de enviá-lo de novo."));
  out.Sucesso = true;
  out.Codigo = QStringLiteral("200");
  const QString protocolo = Valor(j, QStringLiteral("protocol"));
  const TnMapperRps& m = *req.MapperRps;
  const int escrit = req.CodigoEscrit;
  const qint64 lote = Inteiro(m.NumeroLote);
  const QString serie = Texto(m.IdentificacaoRpsSerie).trimmed();
  const qint64 numero = Inteiro(m.IdentificacaoRpsNumero);
  for (const Json& d : *documentos) {
    const QString id = Valor(d, QStringLiteral("id"));
    TransactionGuard guarda;
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM LOTERPSAPITERCEIROS WHERE CODIGOESCRIT = ? AND NUMERONS = ? AND SERIENS = ?"),
        {escrit, numero, serie});
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS,"
                                              " NUMERONS, ID, IDTOTAL, IDNOTATERCEIROS) VALUES (?, ?, ?, ?, 0, 0, ?)"),
                               {escrit, lote, serie, numero, id});
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ? AND"
                                              " NUMERONSINICIO = ? AND SERIERPSORIGINAL = ?"),
                               {escrit, numero, serie});
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO,"
                       " SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {escrit, lote, protocolo, Clock::current().now(), serie, QStringLiteral("2"), numero, numero});
    guarda.commit();
  }
  return out;
}

}  // namespace

QString TnGeradorLoteTecnoSpeed::MontarJsonNota(const TnGeradorLoteRequest& req) {
  const TnMapperRps& m = *req.MapperRps;
  const TnMapperItensNota* itens = req.CdsItensNota && !req.CdsItensNota->isEmpty() ? req.MapperItensNota : nullptr;
  const QString cst = Flag(m.OptanteSimplesNacional) ? QStringLiteral("99") : QStringLiteral("01");
  const QString codigoTributacao = CodigoTributacao(req.CodigoEscrit, int(Inteiro(m.CodigoCliente)));

  TnJsonCaminho s;
  s.SetTexto("codigo", itens ? Texto(itens->ItemListaServico) : QString())
      .SetTexto("discriminacao", Discriminacao(Texto(m.ServicoDiscriminacao)))
      .SetTexto("codigoTributacao", codigoTributacao)
      .SetTexto("cnae", Texto(m.ServicoCodigoCnae))
      .SetTexto("codigoCidadeIncidencia", Texto(m.PrestadorCodigoRAIS))
      .SetTexto("descricaoCidadeIncidencia", Texto(m.PrestadorEnderecoNomeMunic))
      .SetValor("iss/tipoTributacao", Texto(m.SituacaoTributaria).trimmed().toInt())
      .SetValor("iss/exigibilidade", Texto(m.NaturezaOperacao).trimmed().toInt())
      .SetValor("iss/retido", Flag(m.ServicoIssRetido))
      .SetValor("iss/aliquota", Num(m.ServicoAliquota))
      .SetValor("iss/valor", Num(m.ServicoValorIss))
      .SetValor("iss/valorRetido", Num(m.ServicoValorIssRetido))
      .SetTexto("iss/processoSuspensao", {})
      .SetValor("valor/servico", Num(m.ServicoValorBruto))
      .SetValor("valor/baseCalculo", Num(m.ServicoBaseCalculoImpostos))
      .SetValor("valor/deducoes", 0)
      .SetValor("valor/descontoCondicionado", 0)
      .SetValor("valor/descontoIncondicionado", Num(m.ServicoValorIncondicional))
      .SetValor("valor/liquido", Num(m.ServicoValorLiquidoNfse))
      .SetValor("valor/unitario", Num(m.ServicoValorServicos))
      .SetValor("valor/quantidade", itens ? Num(itens->Quantidade) : Json(0))
      .SetValor("valor/valorAproximadoTributos", 0)
      .SetValor("retencao/pis/baseCalculo", Num(m.ServicoBasePIS))
      .SetValor("retencao/pis/aliquota", Num(m.ServicoAliqPis))
      .SetValor("retencao/pis/valor", Num(m.ServicoValorPis))
      .SetString("retencao/pis/cst", cst)
      .SetValor("retencao/cofins/baseCalculo", Num(m.ServicoBaseCOFINS))
      .SetValor("retencao/cofins/aliquota", Num(m.ServicoAliqCofins))
      .SetValor("retencao/cofins/valor", Num(m.ServicoValorCofins))
      .SetString("retencao/cofins/cst", cst)
      .SetValor("retencao/csll/aliquota", Num(m.ServicoAliqCsll))
      .SetValor("retencao/csll/valor", Num(m.ServicoValorCsll))
      .SetValor("retencao/inss/aliquota", Num(m.ServicoAliqInss))
      .SetValor("retencao/inss/valor", Num(m.ServicoValorInss))
      .SetValor("retencao/irrf/aliquota", Num(m.ServicoAliqIr))
      .SetValor("retencao/irrf/valor", Num(m.ServicoValorIr))
      .SetValor("retencao/outrasRetencoes", 0)
      .SetValor("retencao/cpp/aliquota", 0)
      .SetValor("retencao/cpp/valor", 0);

  Json parcela = Json::object();
  const QDate vencimento = m.DataVencimento && !m.DataVencimento->isNull() ? m.DataVencimento->asDate() : QDate();
  parcela["dataVencimento"] =
      vencimento.isValid() ? Json(S(vencimento.toString(QStringLiteral("yyyy-MM-dd")))) : Json();
  parcela["numero"] = 1;
  parcela["tipoPagamento"] = Inteiro(m.ServicoVistaPrazo);
  parcela["valor"] = Num(m.ServicoValorLiquidoNfse);

  const QDateTime emissao = m.DataEmissao && !m.DataEmissao->isNull() ? m.DataEmissao->asDateTime() : QDateTime();
  const auto formatar = [&](const char* mascara) {
    return emissao.isValid() ? emissao.toString(QString::fromLatin1(mascara)) : QString();
  };
  const bool semPais = !m.TomadorEnderecoNomePais || m.TomadorEnderecoNomePais->isNull();
  const bool semIE = !m.TomadorInscricaoEstadual || m.TomadorInscricaoEstadual->isNull();

  TnJsonCaminho d;
  d.SetTexto("idIntegracao", Texto(m.IdentificacaoRpsNumero))
      .SetTexto("prestador/cpfCnpj", Texto(m.PrestadorCnpj))
      .SetTexto("tomador/cpfCnpj", Texto(m.TomadorInscrFederal))
      .SetTexto("tomador/razaoSocial", Texto(m.TomadorRazaoSocial))
      .SetTexto("tomador/endereco/bairro", Texto(m.TomadorEnderecoBairro))
      .SetTexto("tomador/endereco/cep", Texto(m.TomadorEnderecoCep))
      .SetTexto("tomador/endereco/codigoCidade", Texto(m.TomadorEnderecoCodigoMunicipio))
      .SetTexto("tomador/endereco/estado", Texto(m.TomadorEnderecoUf))
      .SetTexto("tomador/endereco/logradouro", Texto(m.TomadorEnderecoLogradouro))
      .SetTexto("tomador/endereco/numero", Texto(m.TomadorEnderecoNumero))
      .SetTexto("tomador/endereco/tipoLogradouro", Texto(m.TomadorEnderecoTipoLogradouro))
      .SetTexto("tomador/endereco/codigoPais", Texto(m.TomadorEnderecoPais))
      .SetTexto("tomador/endereco/complemento", Texto(m.TomadorEnderecoComplemento))
      .SetTexto("tomador/endereco/descricaoCidade", Texto(m.TomadorEnderecoNomeMunic))
      .SetString("tomador/endereco/descricaoPais",
                 semPais ? QStringLiteral("Brasil") : Texto(m.TomadorEnderecoNomePais))
      .SetString("tomador/endereco/tipoBairro", QStringLiteral("Bairro"))
      .SetTexto("tomador/email", Texto(m.TomadorEmail))
      .SetString("tomador/inscricaoEstadual", semIE ? QStringLiteral("Isento") : Texto(m.TomadorInscricaoEstadual))
      .SetTexto("tomador/inscricaoMunicipal", Texto(m.TomadorInscricaoMunicipal))
      .SetTexto("tomador/inscricaoSuframa", {})
      .SetTexto("tomador/nomeFantasia", Texto(m.TomadorNomeFantasia))
      .SetValor("tomador/orgaoPublico", false)
      .SetTexto("tomador/telefone/numero", Texto(m.TomadorContatoTelefone))
      .SetTexto("tomador/telefone/ddd", Texto(m.TomadorContatoDDD))
      .SetValor("tomador/indicadorInscricaoEstadual", 2)
      .SetTexto("tomador/codigoEstrangeiro", {})
      .SetSubjson("servico", Json::array({s.Objeto()}))
      .SetTexto("cidadePrestacao/codigo", Texto(m.PrestadorCodigoRAIS))
      .SetTexto("cidadePrestacao/descricao", Texto(m.PrestadorEnderecoNomeMunic))
      .SetTexto("cidadePrestacao/bairro", Texto(m.PrestadorEnderecoBairro))
      .SetTexto("cidadePrestacao/cep", Texto(m.PrestadorCEP))
      .SetTexto("cidadePrestacao/complemento", Texto(m.PrestadorEnderecoComplemento))
      .SetTexto("cidadePrestacao/estado", Texto(m.PrestadorUF))
      .SetTexto("cidadePrestacao/logradouro", Texto(m.PrestadorEnderecoLogradouro))
      .SetTexto("cidadePrestacao/numero", Texto(m.PrestadorEnderecoNumero))
      .SetString("cidadePrestacao/tipoBairro", QStringLiteral("Bairro"))
      .SetTexto("cidadePrestacao/tipoLogradouro", Texto(m.PrestadorEnderecoTipoLogradouro))
      .SetTexto("informacoesComplementares", {})
      .SetValor("naturezaTributacao", Inteiro(m.NaturezaTributacao))
      .SetTexto("rps/competencia", formatar("yyyy-MM-dd"))
      .SetTexto("rps/dataEmissao", formatar("yyyy-MM-dd HH:mm:ss"))
      .SetTexto("rps/dataVencimento", {})
      .SetTexto("rps/serie", Texto(m.IdentificacaoRpsSerie))
      .SetValor("rps/numero", NumeroDoTexto(QStringLiteral("rps/numero"), Texto(m.IdentificacaoRpsNumero)))
      .SetSubjson("parcelas", Json::array({parcela}));
  return TnUtilJson::Escrever(Json::array({d.Objeto()}));
}

TnGeradorLoteResponse TnGeradorLoteTecnoSpeed::Exec(const TnGeradorLoteRequest& req) {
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
    const QString arquivo = req.PathArquivo + QStringLiteral("JsonEnvido_Lote_") + Texto(m.NumeroLote) +
                            QStringLiteral("_rps_") + Texto(m.IdentificacaoRpsNumero) + QStringLiteral("_serie_") +
                            Texto(m.IdentificacaoRpsSerie).trimmed() + QStringLiteral(".json");
    // In UTF-8, byte for byte what went out.
    Nutilarquivo::SalvarArquivoComoUTF8(documento, arquivo);
    resp.Arquivos << arquivo;
  };
  resp.ExtensaoArquivo = QStringLiteral("txt");
  const auto montar = [&](QString& documento) {
    try {
      documento = MontarJsonNota(req);
      return true;
    } catch (const EDadoDocumento& e) {
      resp.AddErro(e.mensagem());
      return false;
    }
  };
  // A generate-only run writes the note as it would go and reaches no service.
  if (req.SomenteGeracao) {
    QString documento;
    if (!montar(documento)) return resp;
    gravar(documento);
    resp.LoteGerado = documento;
    return resp;
  }
  Passo(req.Progresso);
  if (!FSincronizou) {
    FReqComDadosBanco = {req.CodigoEscrit, Texto(m.IdentificacaoRpsNumero), Texto(m.IdentificacaoRpsSerie),
                         Texto(m.NumeroLote), req.PathArquivo};
    FRespSinc = TnSincronizadorEmpresa().ExecComDadosBanco(FReqComDadosBanco);
    if (!FRespSinc.ArquivoEmpresa.isEmpty()) resp.Arquivos << FRespSinc.ArquivoEmpresa;
  }
  if (!FRespSinc.ResponseComum.Sucesso) {
    FSincronizou = false;
    for (const QString& e : FRespSinc.ResponseComum.Mensagem) resp.AddErro(e);
    return resp;
  }
  Passo(req.Progresso);
  FSincronizou = true;
  QString documento;
  if (!montar(documento)) return resp;
  Passo(req.Progresso);
  const TnResponseComum r = Emitir(req, documento, FRespSinc.Authorization);
  gravar(documento);
  if (!r.Sucesso) {
    for (const QString& e : r.Mensagem) resp.AddErro(e);
    return resp;
  }
  Passo(req.Progresso);
  resp.LoteGerado = documento;
  return resp;
}

// ---- query -------------------------------------------------------------------------------

namespace {

struct TnXmlNota {
  TnResponseComum Comum;
  QString XML;
};

TnXmlNota BuscarXml(const QString& id, const QString& chave) {
  const TnResponseJson r = TnHttpPoint(Gateway()).Get(QStringLiteral("nfse/xml/") + id, Chave(chave));
  TnXmlNota out;
  if (r.CodeResponse == 200) {
    out.Comum.Sucesso = true;
    out.Comum.Codigo = QStringLiteral("200");
    out.XML = r.JsonResponse;
    return out;
  }
  const Json j = Ler(r.JsonResponse);
  if (r.CodeResponse == 202) {
    out.Comum.Sucesso = true;
    out.Comum.Codigo = QStringLiteral("202");
    out.Comum.AddMensagem(Valor(j, QStringLiteral("message")));
    return out;
  }
  Recusa(out.Comum, r, j, QStringLiteral("error/message"));
  return out;
}

}  // namespace

QString TnConsultadorNfseTecnoSpeed::MontarStatus(const Json& j) {
  const QString status = Valor(j, QStringLiteral("status"));
  const QString situacao = Valor(j, QStringLiteral("retorno/situacao"));
  if (status == u"REJEITADO" || status == u"PROCESSANDO")
    return situacao + u' ' + Valor(j, QStringLiteral("retorno/mensagemRetorno"));
  return situacao.isEmpty() ? status : situacao;
}

TnConsultadorNfseResponse TnConsultadorNfseTecnoSpeed::Exec(const TnConsultadorNfseRequest& req) {
  TnConsultadorNfseResponse resp;
  const QString id = req.IDNotaTerceiros.trimmed();
  if (id.isEmpty() || id == u"0") {
    resp.AddErro(SemIdentificacao(QStringLiteral("TecnoSpeed"), req.NumeroNSInicio, req.SerieRPSOriginal));
    return resp;
  }
  if (!FSincronizou)
    FRespSinc = TnSincronizadorEmpresa().ExecConsultarCadastros({req.CodigoEscrit,
                                                                 QString::number(req.NumeroNSInicio),
                                                                 req.SerieRPSOriginal.trimmed(),
                                                                 QString::number(req.NumeroLoteRPS),
                                                                 {}});
  if (!FRespSinc.ResponseComum.Sucesso) {
    FSincronizou = false;
    for (const QString& e : FRespSinc.ResponseComum.Mensagem) resp.AddErro(e);
    return resp;
  }
  FSincronizou = true;
  const QString chave = FRespSinc.Authorization;
  TnHttpPoint http(Gateway());
  const TnResponseJson r = http.Get(QStringLiteral("nfse/") + id, Chave(chave));
  const Json j = Ler(r.JsonResponse);
  const QString numeroRpsTexto = Valor(j, QStringLiteral("rps/numero"));
  const int numeroRps = (numeroRpsTexto.isEmpty() ? Valor(j, QStringLiteral("idIntegracao")) : numeroRpsTexto).toInt();
  if (!req.PastaLogs.isEmpty())
    Nutilarquivo::GravarArquivo(r.JsonResponse,
                                req.PastaLogs + QStringLiteral("JsonResponse_Lote_%1_rps_%2_serie_%3.json")
                                                    .arg(req.NumeroLoteRPS)
                                                    .arg(numeroRps)
                                                    .arg(req.SerieRPSOriginal.trimmed()));
  if (r.CodeResponse != 200) {
    TnResponseComum c;
    Recusa(c, r, j, QStringLiteral("error/message"));
    for (const QString& e : c.Mensagem) resp.AddErro(e);
    return resp;
  }
  const QString status = Valor(j, QStringLiteral("status"));
  if ((status == u"PROCESSANDO" || status == u"CONCLUIDO") &&
      Valor(j, QStringLiteral("resolve/success")).toLower() != u"true") {
    TnJsonCaminho pedido;
    pedido.SetString("identificacaoNota", id);
    http.Post(QStringLiteral("nfse/resolve/") + id, pedido.GetJsonStr(), Chave(chave));
  }
  resp.ComplementoStatus = Valor(j, QStringLiteral("retorno/mensagemRetorno"));
  resp.Status = MontarStatus(j);

  const QString numeroNfse = Valor(j, QStringLiteral("numeroNfse"));
  const bool cancelada = status == u"CANCELADO";
  // Only an issued (or cancelled) note goes to the invoice.
  if ((status == u"CONCLUIDO" || cancelada) && !numeroNfse.trimmed().isEmpty()) {
    TnNfseResumo n;
    n.NfseNumero = numeroNfse;
    n.SerieNS = Valor(j, QStringLiteral("rps/serie"));
    n.NumeroNS = numeroRps;
    n.CodigoVerif = Valor(j, QStringLiteral("retorno/codigoVerificacao"));
    n.CodigoVerifCancel = n.CodigoVerif;
    const QString emissao = Valor(j, QStringLiteral("rps/dataEmissao"));
    n.DataEmissao = Data(emissao);
    bool datas = n.DataEmissao.isValid();
    if (!datas)
      resp.AddErro(
          QStringLiteral("A data de emissão \"%1\" da nota %2, dada pelo serviço TecnoSpeed, não pôde ser lida.")
              .arg(emissao, numeroNfse));
    if (cancelada) {
      n.Status = QStringLiteral("2");
      const QString data = Valor(j, QStringLiteral("cancelamento/date"));
      n.DataCancelamento = Data(data);
      if (!n.DataCancelamento.isValid()) {
        datas = false;
        resp.AddErro(QStringLiteral("A data de cancelamento \"%1\" da nota %2, dada pelo serviço TecnoSpeed, não pôde "
                                    "ser lida.")
                         .arg(data, numeroNfse));
      }
    }
    if (datas) resp.NfseGeradas << n;
  } else {
    resp.AddAviso(QStringLiteral("A nota do RPS %1 não foi emitida pelo serviço TecnoSpeed: %2")
                      .arg(numeroRps)
                      .arg(resp.Status.trimmed().isEmpty() ? status : resp.Status.trimmed()));
  }

  const TnXmlNota xml = BuscarXml(id, chave);
  if (!xml.Comum.Sucesso) {
    if (!xml.Comum.Mensagem.isEmpty()) resp.AddErro(xml.Comum.Mensagem.first());
  } else if (xml.Comum.Codigo == u"202") {
    if (!xml.Comum.Mensagem.isEmpty()) resp.ComplementoStatus = xml.Comum.Mensagem.first();
  } else {
    resp.XML = xml.XML;
  }
  return resp;
}

// ---- cancellation -----------------------------------------------------------------------

namespace {

struct TnCancelamento {
  TnResponseComum Comum;
  QString Json;
  QDateTime DataCancelamento;
  bool SomenteSolicitacao = false;
};

// The cancellation protocol has its own column: the issue protocol stays.
void GravarProtocolo(int escrit, qint64 lote, int numero, const QString& serie, const QString& protocolo) {
  if (protocolo.trimmed().isEmpty()) return;
  TransactionGuard guarda;
  Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE LOTERPSPROTOCOLO SET PROTOCOLOCANCEL = ? WHERE CODIGOESCRIT = ?"
                                            " AND NUMEROLOTERPS = ? AND NUMERONSINICIO = ? AND SERIERPSORIGINAL = ?"),
                             {protocolo.trimmed(), escrit, lote, numero, serie});
  guarda.commit();
}

TnCancelamento Cancelar(int escrit, const TnRpsGateway& rps, int numero, const QString& serie, const QString& chave) {
  TnHttpPoint http(Gateway());
  TnCancelamento out;
  const QVariant anterior = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("LOTERPSPROTOCOLO"), QStringLiteral("PROTOCOLOCANCEL"),
      QStringLiteral("CODIGOESCRIT = ? AND NUMERONSINICIO = ? AND SERIERPSORIGINAL = ?"), {escrit, numero, serie});
  const QString protocolo = anterior.toString().trimmed();
  if (!protocolo.isEmpty()) {
    const TnResponseJson r = http.Get(QStringLiteral("nfse/cancelar/status/") + protocolo, Chave(chave));
    const Json j = Ler(r.JsonResponse);
    if (r.CodeResponse == 200) {
      const QString data = Valor(j, QStringLiteral("data/date"));
      out.DataCancelamento = LerDataGateway(data);
      if (!out.DataCancelamento.isValid()) {
        out.Comum.Codigo = QStringLiteral("200");
        out.Comum.AddMensagem(
            QStringLiteral("A data \"%1\" do cancelamento, dada pelo serviço TecnoSpeed, não pôde ser "
                           "lida.")
                .arg(data));
        return out;
      }
      out.Comum.Sucesso = true;
      out.Comum.Codigo = QStringLiteral("200");
      out.Json = r.JsonResponse;
      out.Comum.AddMensagem(Valor(j, QStringLiteral("data/response")));
      GravarProtocolo(escrit, rps.NumeroLote, numero, serie, Valor(j, QStringLiteral("data/protocol")));
      return out;
    }
    if (r.CodeResponse == 201) {
      // Still pending at the municipality: asked for, not done.
      out.Comum.Sucesso = true;
      out.Comum.Codigo = QStringLiteral("201");
      out.SomenteSolicitacao = true;
      out.DataCancelamento = Clock::current().now();
      out.Json = r.JsonResponse;
      out.Comum.AddMensagem(Valor(j, QStringLiteral("message")));
      return out;
    }
  }
  TnJsonCaminho corpo;
  corpo.SetString("codigo", "1").SetString("motivo", "Normal");
  const TnResponseJson r =
      http.Post(QStringLiteral("nfse/cancelar/") + rps.IdNotaTerceiros, corpo.GetJsonStr(), Chave(chave));
  const Json j = Ler(r.JsonResponse);
  if (r.CodeResponse != 200) {
    Recusa(out.Comum, r, j, QStringLiteral("error/message"));
    return out;
  }
  out.Comum.Sucesso = true;
  out.Comum.Codigo = QStringLiteral("200");
  out.SomenteSolicitacao = true;
  out.DataCancelamento = Clock::current().now();
  out.Json = r.JsonResponse;
  GravarProtocolo(escrit, rps.NumeroLote, numero, serie, Valor(j, QStringLiteral("data/protocol")));
  return out;
}

}  // namespace

TnCanceladorNfseResponse TnCanceladorNfseTecnoSpeed::Exec(const TnCanceladorNfseRequest& req) {
  TnCanceladorNfseResponse resp;
  const int numero = req.NfseResumo.NumeroNS;
  const QString serie = req.NfseResumo.SerieNS.trimmed();
  const auto rps = RpsNoGateway(req.CodigoEscrit, numero, serie);
  if (!rps || rps->IdNotaTerceiros.isEmpty()) {
    resp.AddErro(SemIdentificacao(QStringLiteral("TecnoSpeed"), numero, serie));
    return resp;
  }
  if (!FSincronizou)
    FRespSinc = TnSincronizadorEmpresa().ExecConsultarCadastros(
        {req.CodigoEscrit, QString::number(numero), serie, QString::number(rps->NumeroLote), {}});
  if (!FRespSinc.ResponseComum.Sucesso) {
    FSincronizou = false;
    for (const QString& e : FRespSinc.ResponseComum.Mensagem) resp.AddErro(e);
    return resp;
  }
  FSincronizou = true;
  const TnCancelamento c = Cancelar(req.CodigoEscrit, *rps, numero, serie, FRespSinc.Authorization);
  if (!c.Comum.Sucesso) {
    for (const QString& e : c.Comum.Mensagem) resp.AddErro(e);
    resp.Sucesso = false;
    return resp;
  }
  resp.Sucesso = true;
  resp.SomenteSolicitacao = c.SomenteSolicitacao;
  resp.DataCancelamento = c.DataCancelamento;
  resp.ExtensaoArquivo = QStringLiteral("txt");
  resp.ComplementoStatus =
      c.Comum.Mensagem.isEmpty() ? QStringLiteral("Solicitação Enviada") : c.Comum.Mensagem.first();
  const TnXmlNota xml = BuscarXml(rps->IdNotaTerceiros, FRespSinc.Authorization);
  if (!xml.Comum.Sucesso) {
    resp.Conteudo = c.Json;
    for (const QString& e : xml.Comum.Mensagem) resp.AddErro(e);
  } else if (xml.Comum.Codigo == u"202") {
    resp.Conteudo = c.Json;
    if (!xml.Comum.Mensagem.isEmpty()) resp.ComplementoStatus = xml.Comum.Mensagem.first();
  } else {
    resp.Conteudo = xml.XML;
  }
  return resp;
}

namespace {
const auto gerador = RegistrarObjeto<FabricaGeradorLote, TnGeradorLoteTecnoSpeed>("TnGeradorLoteTecnoSpeed");
const auto consulta =
    RegistrarObjeto<FabricaConsultadorNfse, TnConsultadorNfseTecnoSpeed>("TnConsultadorNfseTecnoSpeed");
const auto cancelador =
    RegistrarObjeto<FabricaCanceladorNfse, TnCanceladorNfseTecnoSpeed>("TnCanceladorNfseTecnoSpeed");
}  // namespace

}  // namespace zuli::nfse::tecnospeed
