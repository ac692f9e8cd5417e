#include "ZuliDPConsultarLoteRPS.h"

#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/files.h>

#include <QDir>
#include <QFileInfo>

#include "ZuliConsultaCapacidades.h"
#include "ZuliNfseClasses.h"
#include "ZuliNfseParametros.h"

using namespace platform;
namespace par = zuli::nfse::parametros;

TZuliDPConsultarLoteRPS::TZuliDPConsultarLoteRPS() {
  // Each batch's write is a transaction of its own: a failing batch keeps
  // what the others wrote.
  FNaoCriarTrans = true;
}

void TZuliDPConsultarLoteRPS::DataModuleCreate() {
  SetMsgTreeExibir(true);
  TnDMPowerParam::DataModuleCreate();
}

void TZuliDPConsultarLoteRPS::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  // Captioned, so that the form does not show the alias.
  params.AddParam(par::Escritorio(0, true));
  params.AddParam(par::NumeroLoteRps(1, K::ntpInteiro));
  params.AddParam(par::PastaConsulta(2));
  // Handed over by the front end for the systems that answer with a file.
  params.AddParam({.alias = "pNomeArquivoOrigem",
                   .caption = "Arquivo",
                   .kind = K::ntpTexto,
                   .position = 3,
                   .dictionary = "DICARQUIVOABRIR",
                   .visible = false});
}

void TZuliDPConsultarLoteRPS::Executar() {
  TnDMPowerParam::Executar();
  // A certificate chosen in one run is not reused by the next.
  struct LimparCert {
    QString& cert;
    ~LimparCert() { cert.clear(); }
  } limpar{FCert};
  ValidarArquivoOrigem();
  Consultar();
}

void TZuliDPConsultarLoteRPS::Consultar() {
  FSistemaNF = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit);
  const char* caminho = zuli::consulta::CaminhoDaBase(FSistemaNF);
  if (!caminho) return;
  const QLatin1String nome(caminho);
  if (nome == QLatin1String("ConsultarLoteRPSIPM")) return ConsultarLoteRPSIPM();
  if (nome == QLatin1String("ConsultarLoteRPSDSF")) return ConsultarLoteRPSDSF();
  if (nome == QLatin1String("ConsultarLoteRPSBetha")) return ConsultarLoteRPSBetha();
  if (nome == QLatin1String("ConsultarLoteRPSAbrasf")) return ConsultarLoteRPSAbrasf();
  if (nome == QLatin1String("ConsultarLoteRPSBethaVersao2")) return ConsultarLoteRPSBethaVersao2();
  if (nome == QLatin1String("ExecutarNotaControl")) return ExecutarNotaControl();
  throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, QString::fromLatin1(caminho)));
}

void TZuliDPConsultarLoteRPS::ValidarArquivoOrigem() {
  FParCodigoEscrit = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  FParNumeroLoteRPS = static_cast<int>(Param("pNumeroLoteRPS").GetAsInteger());
  FParPastaDestino = Param("pPastaDestino").GetAsString().trimmed();
  FParNomeArquivoOrigem = Param("pNomeArquivoOrigem").GetAsString().trimmed();
  if (zuli::consulta::ExigeArquivoOrigem(TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit))) {
    if (!FParNomeArquivoOrigem.toLower().endsWith(QLatin1String(".txt")))
      throw Error(Vdconsts::text("ZuliSConsultaExtensaoInvalida"));
    return;
  }
  // Files are named by appending to the folder.
  QString pasta = QDir::fromNativeSeparators(FParPastaDestino);
  if (!pasta.endsWith(u'/')) pasta += u'/';
  if (!pasta.isEmpty()) QDir().mkpath(pasta);
  FParPastaDestino = QDir::toNativeSeparators(pasta);
}

void TZuliDPConsultarLoteRPS::PegarDadosConsulta() {
  TnDMConexao& con = nDMConexao();
  QSqlQuery escrit = con.ExecuteQuery(
      "SELECT ES.INSCRFEDERAL, ES.INSCRMUNIC, M.CODIGOFEDERAL, M.CODIGORAIS FROM ESTAB ES"
      " JOIN ESCRITORIO E ON E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB"
      " LEFT JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC"
      " WHERE E.CODIGOESCRIT = ?",
      {FParCodigoEscrit});
  if (!escrit.next()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaEscritorioSemSistema"));
  FCnpjEscrit = Nutil::InscrFederalCanonica(escrit.value(0).toString());
  FInscrMunicEscrit = escrit.value(1).toString();
  FCodigoFederal = escrit.value(2).toInt();
  FCodigoRAIS = escrit.value(3).toString();

  QSqlQuery lote = con.ExecuteQuery(
      "SELECT PROTOCOLORECEB, STATUS, SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM, DATAEMISSAO"
      " FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
      {FParCodigoEscrit, FParNumeroLoteRPS});
  if (!lote.next()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaSemProtocolo"));
  FProtocolo = lote.value(0).toString().trimmed();
  FSerieRPSOriginal = lote.value(2).toString().trimmed();
  FNumeroNSInicio = lote.value(3).toInt();
  FNumeroNSFim = lote.value(4).toInt();
  FDataEmissao = lote.value(5).toDateTime();

  const QVariant id =
      // A gateway's own document id where it gave one, else the note id.
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("LOTERPSAPITERCEIROS"),
                                      QStringLiteral("COALESCE(IDNOTATERCEIROS, CAST(ID AS VARCHAR(100)))"),
                                      QStringLiteral("CODIGOESCRIT = ? AND NUMERONS = ? AND SERIENS = ?"),
                                      {FParCodigoEscrit, FNumeroNSInicio, FSerieRPSOriginal});
  FIDNotaTerceiros = id.isNull() ? QString() : id.toString();
}

std::optional<QDateTime> TZuliDPConsultarLoteRPS::LerDataHora(const QString& texto) {
  return zuli::nfse::TnNfseUtils::LerDataHora(texto);
}

int TZuliDPConsultarLoteRPS::AtualizarDadosServicoNotaComplem(const TNFSeGeradaArray& nfses) {
  if (nfses.isEmpty()) return 0;
  const bool preserva =
      zuli::consulta::PreservaNfseEmitida(TnUtilNFSE::PegarSistemaNFSeEscritorio(nfses.first().codigoEscrit.toInt()));
  QString sql = QStringLiteral(
      "UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = ?, NFSECODIGOVERIF = ?, NFSEDATAEMISSAO = ?, NFSENUMERO = ?,"
      " NFSECANCELAMENTODATA = ?, NFSECODIGOVERIFCANCEL = ? WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?");
  if (preserva) sql += QStringLiteral(" AND COALESCE(NFSESTATUS, '0') <> '2'");
  const QDate dataZero(1899, 12, 30);
  QStringList avisos;
  int gravadas = 0;
  TnDMConexao& con = nDMConexao();
  con.StartTransaction(1, true, false);
  try {
    for (const TNFSeGerada& n : nfses) {
      const QVariant semData{QMetaType(QMetaType::QDateTime)};
      QVariant emissao = semData;
      if (const auto d = LerDataHora(n.dataEmissao))
        emissao = *d;
      else if (!n.dataEmissao.trimmed().isEmpty())
        // Never the zero date: a date the reply gave but no reader knows.
        avisos << Vdconsts::text("ZuliSConsultaDataIlegivel", n.dataEmissao, n.numeroNfse, n.numeroRps, n.serieRps);
      QVariant cancelamento = semData;
      if (const auto d = LerDataHora(n.dataCancelamento); d && d->date() > dataZero) cancelamento = *d;
      const QString codigo = n.codigoVerificacao == QLatin1String("null") ? QString() : n.codigoVerificacao;
      const int linhas =
          con.ExecuteDirect(sql, {n.status, codigo, emissao, n.numeroNfse, cancelamento,
                                  n.codigoVerificacaoCancelamento, n.codigoEscrit, n.serieRps, n.numeroRps});
      if (linhas > 0) {
        gravadas += linhas;
        continue;
      }
      // Without the issued-row rule the update's condition is the row's key:
      // nothing updated is no row, with no second question.
      const bool existe = preserva && nDMSQLDataSet().PegarTemRegistro(
                                          QStringLiteral("SERVICONOTACOMPLEM"), QStringLiteral("NUMERONS"),
                                          QStringLiteral("CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?"),
                                          {n.codigoEscrit, n.serieRps, n.numeroRps});
      // A row the system already marked issued is kept on purpose.
      if (!existe)
        avisos << Vdconsts::text("ZuliSConsultaRpsSemNota", n.numeroNfse, n.numeroRps, n.serieRps, n.codigoEscrit);
    }
    con.Commit(1);
  } catch (...) {
    con.RollBack(1);
    throw;
  }
  for (const QString& a : avisos) MostrarMensagemNaTree(a, TnTipoMensagem::ntMsgAviso);
  return gravadas;
}

QString TZuliDPConsultarLoteRPS::TextoConfirmacao(int gravadas) const {
  return Vdconsts::text("ZuliSConsultaLoteConfirmou", gravadas);
}

void TZuliDPConsultarLoteRPS::MostrarArquivo(const QString& arquivo) {
  MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaArquivo") + arquivo, TnTipoMensagem::ntMsgInformacao);
}

void TZuliDPConsultarLoteRPS::TratarRetornoWSAtualizarRPS(const TRetornoWS& retorno) {
  if (!retorno.sucesso) {
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLoteRecusado", static_cast<int>(retorno.mensagens.size())),
                          TnTipoMensagem::ntMsgErro, retorno.mensagens);
  } else {
    const int gravadas = AtualizarDadosServicoNotaComplem(retorno.nfses);
    MostrarMensagemNaTree(TextoConfirmacao(gravadas), TnTipoMensagem::ntMsgConfirmacao,
                          MontarArrayDescrNFSeGeradas(retorno.nfses));
  }
  MostrarArquivo(retorno.arquivo);
}

void TZuliDPConsultarLoteRPS::MostrarRetornoComMensagem(const TRetornoWS& retorno) {
  if (retorno.sucesso) {
    AtualizarDadosServicoNotaComplem(retorno.nfses);
    MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgConfirmacao,
                          MontarArrayDescrNFSeGeradas(retorno.nfses));
  } else {
    MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgErro, retorno.mensagens);
  }
}

MessageNode* TZuliDPConsultarLoteRPS::MostrarMensagemNaTree(const QString& mensagem, TnTipoMensagem tipo,
                                                            const QStringList& secundarias) {
  TnDMPowerParam* dono = ProcessoUser();
  MessageNode* no = dono->MsgTree(tipo, mensagem);
  for (const QString& s : secundarias) dono->MsgTree(TnTipoMensagem::ntMsgInformacao, s, no);
  return no;
}

QStringList TZuliDPConsultarLoteRPS::MontarArrayDescrNFSeGeradas(const TNFSeGeradaArray& nfses) const {
  QStringList r;
  for (const TNFSeGerada& n : nfses) r << TnUtilNFSE::MontarDescrNFSe(n);
  return r;
}

QString TZuliDPConsultarLoteRPS::SalvarXmlWS(const QString& conteudo, const QString& nomeSistemaNFSe,
                                             const QString& nomeServico) {
  const QString nome = Nutilarquivo::JuntarCaminho(
      FParPastaDestino,
      nomeSistemaNFSe + u'_' + nomeServico + QStringLiteral("_LOTE-") + QString::number(FParNumeroLoteRPS) + u'_' +
          Clock::current().now().toString(QStringLiteral("yyMMddHHmmsszzz")) + QStringLiteral(".xml"));
  QString texto = conteudo;
  try {
    TnXMLDocument doc;
    doc.LoadFromXML(conteudo);
    texto = doc.XML();
  } catch (const std::exception&) {
    // Kept as it came: the file is there to show what was exchanged.
  }
  TnUtilNFSE::SalvarArquivoComoUTF8(texto, nome);
  return nome;
}

QString TZuliDPConsultarLoteRPS::TransformarDate(const QString& data) {
  if (data.isEmpty()) throw Error(Vdconsts::text("ZuliSConsultaDataVazia"));
  QString t = data;
  t.replace(u'-', u':');
  const int ix = t.indexOf(u'T');
  if (ix >= 0) t[ix] = u':';
  const QStringList partes = t.split(u':');
  const auto p = [&](int i) { return i < partes.size() ? partes[i] : QString(); };
  return p(2) + u'.' + p(1) + u'.' + p(0) + u' ' + p(3) + u'.' + p(4) + u'.' + p(5);
}

QString TZuliDPConsultarLoteRPS::PegarCert() {
  if (FCert.trimmed().isEmpty()) FCert = FCertSelecionado;
  if (FCert.trimmed().isEmpty()) {
    const QString escolhido = GetCoDSAssinadorInstancia().EscolherCertificado(FParCodigoEscrit);
    if (escolhido.isEmpty() || escolhido.contains(QLatin1String("Nenhum")))
      throw Error(Vdconsts::text("ZuliSConsultaEscolherCertificado"));
    FCert = escolhido;
  }
  return FCert;
}

void TZuliDPConsultarLoteRPS::AssinarTagXML(QString& xml, const QString& tag) {
  if (FCertSelecionado.isEmpty()) FCertSelecionado = PegarCert();
  TnUtilNFSE::AssinarTagXML(xml, tag, FCertSelecionado);
}

bool TZuliDPConsultarLoteRPS::EhAmbienteHomologacao() const {
  const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
  return cfg && cfg->tipoAmbiente.trimmed() == QLatin1String("2");
}

TnDMPowerParam* TZuliDPConsultarLoteRPS::ProcessoUser() {
  if (!FProcessoUser) FProcessoUser = this;
  return FProcessoUser;
}

XmlNode TZuliDPConsultarLoteRPS::ElementoDaResposta(TnXMLDocument& doc, const QString& xml, const QString& nome,
                                                    bool limparVazios) {
  try {
    doc.LoadFromXML(xml);
    if (limparVazios) Nutilxml::LimparNoVazio(doc.DocumentElement());
    return TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), nome);
  } catch (const std::exception&) {
    return XmlNode();
  }
}

ClassInfo ConsultaOculta(const char* nome, DataModuleFactory criar) {
  return ClasseOculta(QString::fromLatin1(nome), "DP", std::move(criar),
                      {.category = "00 Arquivos",
                       .caption = "Consultar Lote de RPS",
                       .criarMenu = false,
                       .controlaDireito = false,
                       .modules = {Modulo::Zuli}},
                      "TZuliDPConsultarLoteRPSBase");
}

static const ClassRegistrar registro(ConsultaOculta("TZuliDPConsultarLoteRPS", fabrica<TZuliDPConsultarLoteRPS>));
