#include "ZuliDPCancelarExcluirNotaFiscal.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/finance/transaction.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/params.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/text.h>
#include <platform/parametros_periodo.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "ZuliPkMenus.h"

using namespace platform;
using namespace zuli::cancelamento;

namespace zuli::cancelamento {

std::vector<std::pair<qint64, qint64>> LerNumeros(const QString& alias, const QString& texto) {
  try {
    return LerSelecaoMultipla(texto.trimmed());
  } catch (const Error&) {
    const QString campo =
        alias == QLatin1String("pCodigoCliente") ? QStringLiteral("Cliente") : QStringLiteral("Número");
    throw EnParam(alias, Vdconsts::text("ZuliSCancNotaSelecaoInvalida", campo, texto.trimmed()));
  }
}

QString CondicaoNumeros(const QString& coluna, const std::vector<std::pair<qint64, qint64>>& faixas,
                        QVariantList& binds) {
  if (faixas.empty()) return QString();
  QStringList partes;
  for (const auto& [de, ate] : faixas) {
    if (de == ate) {
      partes << coluna + QStringLiteral(" = ?");
      binds << de;
    } else {
      partes << coluna + QStringLiteral(" between ? and ?");
      binds << de << ate;
    }
  }
  return QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + u')';
}

}  // namespace zuli::cancelamento

namespace {

const QString kOperacao = QStringLiteral("pOperacao");
const QString kPasta = QStringLiteral("pPathRetornoNFSe");
const QString kNumeros = QStringLiteral("pNumeroNS");
const QString kClientes = QStringLiteral("pCodigoCliente");

QString Plural(int n, const char* um, const char* varios) { return Vdconsts::text(n == 1 ? um : varios, n); }

}  // namespace

TZuliDPCancelarExcluirNotaFiscal::TZuliDPCancelarExcluirNotaFiscal() {
  // The run opens its one transaction itself and asks the municipality after it.
  FNaoCriarTrans = true;
}

TZuliDPCancelarExcluirNotaFiscal::~TZuliDPCancelarExcluirNotaFiscal() = default;

void TZuliDPCancelarExcluirNotaFiscal::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
}

void TZuliDPCancelarExcluirNotaFiscal::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 0);
  AddParamsPeriodo(params, 1, 2);
  params.AddParam({.alias = "pSerieNS",
                   .caption = "Série",
                   .position = 3,
                   .dictionary = "SERIENS",
                   .lookupClass = "TZuliDCServicoNotaSerie",
                   .required = true,
                   .maxLength = 4});
  params.AddParam({.alias = kNumeros,
                   .caption = "Número",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 4,
                   .lookupClass = "TZuliDCServicoNota"});
  params.AddParam({.alias = kClientes,
                   .caption = "Cliente",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 5,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
  params.AddParam({.alias = kPasta,
                   .caption = "Pasta Destino XML Cancelamento NFSe",
                   .position = 6,
                   .dictionary = "DICDIRETORIO",
                   .hint = "Caminho da pasta onde serão salvos o arquivos XML de solicitação e retorno do "
                           "cancelamento da NFSe relacionada ao RPS",
                   .enabled = false});
  params.AddParam({.alias = kOperacao,
                   .caption = "Operação",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 7,
                   .list = "Cancelar=1;Excluir=2;Cancelar NFSe/RPS=3",
                   .required = true});
  // A value set without its control (headless) switches the folder too.
  params.addObserver([this](TnpqParamItem& item) { npqPowerParamParamChange(item); });
}

void TZuliDPCancelarExcluirNotaFiscal::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias().compare(kOperacao, Qt::CaseInsensitive) != 0) return;
  TnpqParamItem* pasta = npqPowerParam.ParamUnCheck(kPasta);
  if (!pasta) return;
  const bool nfse = item.GetAsString().trimmed() == QLatin1String("3");
  pasta->SetEnabled(nfse);
  pasta->SetRequired(nfse);
}

void TZuliDPCancelarExcluirNotaFiscal::LerParametros() {
  FCodigoEscrit = Param("pCodigoEscrit").GetAsInteger();
  FSerie = Param("pSerieNS").GetAsString().trimmed();
  FNumeros = Param(kNumeros).GetAsString().trimmed();
  FClientes = Param(kClientes).GetAsString().trimmed();
  FDataInicial = Param("pDataInicial").GetAsDate();
  FDataFinal = Param("pDataFinal").GetAsDate();
  bool ok = false;
  FOperacao = Param(kOperacao).GetAsString().trimmed().toInt(&ok);
  if (!ok || FOperacao < Cancelar || FOperacao > CancelarNfse)
    throw EnParam(kOperacao, Vdconsts::text("ZuliSCancNotaOperacaoInvalida"));
  // Both filters are checked before anything is asked.
  LerNumeros(kNumeros, FNumeros);
  LerNumeros(kClientes, FClientes);
  const QString pasta = Param(kPasta).GetAsString().trimmed();
  FPastaNfse = !pasta.isEmpty() ? pasta : QDir(QCoreApplication::applicationDirPath()).filePath("Temp");
  FSistemaNFSe = 0;
  FCfgNfse.reset();
  if (FOperacao == CancelarNfse) {
    FSistemaNFSe = TnUtilNFSE::PegarSistemaNFSeEscritorio(FCodigoEscrit);
    FCfgNfse = TnUtilNFSE::PegarCfgNfsePorEscrit(FCodigoEscrit);
  }
  FComandos.LimparCommands();
}

QString TZuliDPCancelarExcluirNotaFiscal::CondicaoSelecao(QVariantList& binds) const {
  binds << FCodigoEscrit << FSerie << FDataInicial << FDataFinal;
  QString sql = QStringLiteral(" where sn.CODIGOESCRIT = ? and sn.SERIENS = ? and sn.DATAEMISSAONS between ? and ?");
  sql += CondicaoNumeros(QStringLiteral("sn.NUMERONS"), LerNumeros(kNumeros, FNumeros), binds);
  sql += CondicaoNumeros(QStringLiteral("sn.CODIGOCLIENTE"), LerNumeros(kClientes, FClientes), binds);
  return sql;
}

void TZuliDPCancelarExcluirNotaFiscal::PerguntarProtocolo() {
  QVariantList binds;
  const QString sql = QStringLiteral("select first 1 1 from SERVICONOTA sn") + CondicaoSelecao(binds) +
                      QStringLiteral(" and sn.CODIGOPROTOCOLO is not null");
  if (!nDMConexao().PrimeiraLinha(sql, binds)) return;
  if (Ndialogs::nMessageDlg(Vdconsts::text("ZuliSCancNotaProtocolados"), DlgKind::Information,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0)
    return;
  MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSCancNotaCanceladaUsuario"));
  throw EAbort();
}

QList<TZuliDPCancelarExcluirNotaFiscal::Selecionada> TZuliDPCancelarExcluirNotaFiscal::Selecionar() const {
  QVariantList binds;
  QString sql;
  if (FOperacao == CancelarNfse) {
    // The batch whose range holds the invoice; the latest one when several do.
    sql = QStringLiteral(
        "select sn.NUMERONS, sn.CODIGOPROTOCOLO, sn.SEQITEMPRO, snc.NFSENUMERO, snc.NFSECODIGOVERIF, m.CODIGORAIS,"
        " lp.NUMEROLOTERPS, lp.PROTOCOLORECEB from SERVICONOTA sn"
        " join SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = sn.CODIGOESCRIT and snc.SERIENS = sn.SERIENS"
        " and snc.NUMERONS = sn.NUMERONS"
        " left join MUNICIPIO m on m.SIGLAESTADO = snc.SIGLAESTADOLOCALPREST"
        " and m.CODIGOMUNIC = snc.CODIGOMUNICLOCALPREST"
        " left join LOTERPSPROTOCOLO lp on lp.CODIGOESCRIT = sn.CODIGOESCRIT and lp.SERIERPSORIGINAL = sn.SERIENS"
        " and sn.NUMERONS between lp.NUMERONSINICIO and lp.NUMERONSFIM"
        " and lp.DATAEMISSAO = (select max(l2.DATAEMISSAO) from LOTERPSPROTOCOLO l2"
        " where l2.CODIGOESCRIT = sn.CODIGOESCRIT and l2.SERIERPSORIGINAL = sn.SERIENS"
        " and sn.NUMERONS between l2.NUMERONSINICIO and l2.NUMERONSFIM)");
  } else {
    sql = QStringLiteral(
        "select sn.NUMERONS, sn.CODIGOPROTOCOLO, sn.SEQITEMPRO, null, null, null, null, null from SERVICONOTA sn");
  }
  sql += CondicaoSelecao(binds) + QStringLiteral(" order by sn.NUMERONS desc");
  QList<Selecionada> r;
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  while (q.next()) {
    Selecionada s;
    s.numero = q.value(0).toInt();
    // Two batches emitted at the same instant: the first one stands.
    if (!r.isEmpty() && r.last().numero == s.numero) continue;
    s.protocolo = q.value(1).isNull() ? 0 : q.value(1).toLongLong();
    s.itemProtocolo = q.value(2).toInt();
    s.numeroNfse = q.value(3).toString().trimmed();
    s.codigoVerificacao = q.value(4).toString().trimmed();
    s.codigoRais = q.value(5).isNull() ? QString() : q.value(5).toString().trimmed();
    s.numeroLote = q.value(6).toInt();
    s.protocoloLote = q.value(7).toString().trimmed();
    r << s;
  }
  return r;
}

QString TZuliDPCancelarExcluirNotaFiscal::SerieTexto(int numero) const {
  return FSerie.rightJustified(5, u' ') + u' ' + QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

void TZuliDPCancelarExcluirNotaFiscal::RemoverTransacao(int numero) {
  if (!TabelaExiste(nDMConexao(), QStringLiteral("KUXACERTOCXFINSERVICONOTA"))) return;
  const auto linha =
      nDMConexao().PrimeiraLinha(QStringLiteral("select min(CODIGOACERTO) from KUXACERTOCXFINSERVICONOTA"
                                                " where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                                 {FCodigoEscrit, FSerie, numero});
  const int acerto = linha && !linha->value(0).isNull() ? linha->value(0).toInt() : 0;
  if (acerto <= 0) return;
  bool removida = false;
  QString motivo;
  try {
    kux::TTransacao t;
    t.Clear();
    t.CodigoEscrit = FCodigoEscrit;
    t.CodigoTransacao = acerto;
    t.CancelarCheques = true;
    removida = t.Deletar();
    for (const auto& m : t.Mensagens())
      if (m.Tipo == TnTipoMensagem::ntMsgErro) motivo = m.Mensagem;
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSCancNotaErroTransacao"));
  }
  // An invoice cancelled while its cash settlement stays would count the money twice.
  if (!removida)
    throw Error(Vdconsts::text("ZuliSCancNotaTransacaoRecusada", acerto) +
                (motivo.isEmpty() ? QString() : QStringLiteral(" ") + motivo));
  MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSCancNotaTransacaoRemovida", acerto));
}

void TZuliDPCancelarExcluirNotaFiscal::RemoverNota(const Selecionada& nota, const QList<qint64>& chaves) {
  const int n = nota.numero;
  RemoverTransacao(n);
  const QVariantList chave{FCodigoEscrit, FSerie, n};
  const QString onde = QStringLiteral(" where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?");
  FComandos.Add(QStringLiteral("delete from SNBASEIMPDET") + onde, chave);
  FComandos.Add(
      QStringLiteral("update SERVICOVARIAVEL set SERIENS = null, NUMERONS = null, SEQSERVNOTAITEM = null") + onde,
      chave);
  FComandos.Add(QStringLiteral("delete from SERVICONOTAITEM") + onde, chave);
  FComandos.Add(QStringLiteral("delete from SERVICONOTAIMPOSTO") + onde, chave);
  FComandos.Add(QStringLiteral("delete from CONTARECEBER") + onde, chave);
  if (FOperacao == Excluir) FComandos.Add(QStringLiteral("delete from SERVICONOTACOMPLEM") + onde, chave);
  if (!chaves.isEmpty()) {
    QVariantList valores;
    for (qint64 c : chaves) valores << c;
    for (const QString& tabela : FTabelasContabeis) {
      // The generated entries' shares carry no office: their key alone names them.
      const bool semEscritorio = tabela == QLatin1String("KUXLCTOGER");
      for (const auto& trecho : Nutilinclusao::QuebrarFiltro(QStringLiteral("KUXCHAVELCTOCTB"), valores)) {
        QVariantList b;
        if (!semEscritorio) b << FCodigoEscrit;
        b << trecho.binds;
        FComandos.Add(
            QStringLiteral("delete from %1 where %2%3")
                .arg(tabela, semEscritorio ? QString() : QStringLiteral("CODIGOESCRIT = ? and "), trecho.condicao),
            b);
      }
    }
  }
  if (FOperacao == Excluir)
    FComandos.Add(QStringLiteral("delete from SERVICONOTA") + onde, chave);
  else
    FComandos.Add(
        QStringLiteral("update SERVICONOTA set CANCELADANS = '1', VALORBRUTO = 0, VALORSERVICO = 0, VALORBONIF = 0,"
                       " VALORLIQUIDO = 0, BASEIRRF = 0, BASECSLL = 0, BASEPIS = 0, BASECOFINS = 0, BASEISS = 0,"
                       " BASEINSS = 0, VALORIRRF = 0, VALORCSLL = 0, VALORPIS = 0, VALORCOFINS = 0, VALORISS = 0,"
                       " VALORINSS = 0, BASEISSRETIDO = 0, VALORISSRETIDO = 0, ALIQISSRETIDO = 0") +
            onde,
        chave);
}

void TZuliDPCancelarExcluirNotaFiscal::LiberarProtocolo(const Selecionada& nota) {
  if (FOperacao != Excluir)
    FComandos.Add(QStringLiteral("update SERVICONOTA set CODIGOPROTOCOLO = null, SEQITEMPRO = null"
                                 " where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                  {FCodigoEscrit, FSerie, nota.numero});
  FComandos.Add(QStringLiteral("update PROTOCOLOITEM set CANCELADO = 1 where CODIGOPROTOCOLO = ? and SEQITEMPRO = ?"),
                {nota.protocolo, nota.itemProtocolo});
}

void TZuliDPCancelarExcluirNotaFiscal::DesfazerServicosFixos(const QList<int>& numeros) {
  GetProgresso().SetTextoTotal(QStringLiteral("Processando dados SERVICOFIXOFATURADO..."));
  // Only the invoices undone here: a fixed service of an invoice kept (it has
  // a receipt) stays billed, or the next run would bill it twice.
  QVariantList lista;
  for (int n : numeros) lista << n;
  QSet<QString> vistos;
  QList<QVariantList> linhas;
  for (const auto& trecho : Nutilinclusao::QuebrarFiltro(QStringLiteral("si.NUMERONS"), lista)) {
    QVariantList b{FCodigoEscrit, FCodigoEscrit, FSerie};
    b << trecho.binds;
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select distinct fa.CODIGOPESSOAFIN, fa.CODIGOSERVICOESCRIT, fa.COMPETENCIA"
                       " from SERVICOFIXOFATURADO fa join SERVICONOTA sn on sn.CODIGOESCRIT = ?"
                       " and sn.CODIGOCLIENTE = fa.CODIGOPESSOAFIN"
                       " and fa.COMPETENCIA = cast(extract(year from sn.DATAEMISSAONS) || '-' ||"
                       " extract(month from sn.DATAEMISSAONS) || '-01' as date)"
                       " join SERVICONOTAITEM si on si.CODIGOESCRIT = sn.CODIGOESCRIT and si.SERIENS = sn.SERIENS"
                       " and si.NUMERONS = sn.NUMERONS and si.CODIGOSERVICOESCRIT = fa.CODIGOSERVICOESCRIT"
                       " where fa.CODIGOESCRIT = ? and sn.SERIENS = ? and ") +
            trecho.condicao,
        b);
    while (q.next()) {
      const QString k = q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString();
      if (vistos.contains(k)) continue;
      vistos.insert(k);
      linhas << QVariantList{q.value(0), q.value(1), q.value(2).toDate()};
    }
  }
  GetProgresso().SetTextoTotal(QStringLiteral("Excluindo dados SERVICOFIXOFATURADO..."));
  for (const QVariantList& l : linhas)
    FComandos.Add(QStringLiteral("delete from SERVICOFIXOFATURADO where CODIGOESCRIT = ? and CODIGOPESSOAFIN = ?"
                                 " and CODIGOSERVICOESCRIT = ? and COMPETENCIA = ?"),
                  {FCodigoEscrit, l[0], l[1], l[2]});
}

void TZuliDPCancelarExcluirNotaFiscal::ExecutarComandos() {
  int i = 0;
  for (const auto& c : FComandos.ToCommandList()) {
    ++i;
    GetProgresso().IncProgressoParcial(QStringLiteral("Atualizando configuração no banco de dados..."));
    if (c.sql.trimmed().isEmpty()) continue;
    if (AntesDeComando) AntesDeComando(i, c.sql);
    nDMConexao().ExecuteDirect(c.sql, c.binds);
  }
}

void TZuliDPCancelarExcluirNotaFiscal::Resumir(const QList<int>& processadas, const QList<int>& comRecebimento,
                                               const QList<int>& anteriores, const QList<int>& posteriores) {
  const bool manter = FOperacao != Excluir;
  const auto listar = [this](MessageNode* pai, const QList<int>& numeros) {
    for (int n : numeros) MsgTree(TnTipoMensagem::ntMsgInformacao, SerieTexto(n), pai);
  };
  if (!comRecebimento.isEmpty()) {
    const int c = comRecebimento.size();
    const QString verbo = c == 1 ? (manter ? QStringLiteral("cancelada") : QStringLiteral("excluída"))
                                 : (manter ? QStringLiteral("canceladas") : QStringLiteral("excluídas"));
    listar(MsgTree(TnTipoMensagem::ntMsgAviso,
                   Vdconsts::text(c == 1 ? "ZuliSCancNotaComRecebimento" : "ZuliSCancNotasComRecebimento", c, verbo)),
           comRecebimento);
  }
  if (!anteriores.isEmpty())
    listar(MsgTree(TnTipoMensagem::ntMsgAviso,
                   Plural(anteriores.size(), "ZuliSCancNotaAnteriorRecebida", "ZuliSCancNotasAnterioresRecebida")),
           anteriores);
  if (!posteriores.isEmpty())
    listar(MsgTree(TnTipoMensagem::ntMsgAviso,
                   Plural(posteriores.size(), "ZuliSCancNotaPosterior", "ZuliSCancNotasPosteriores")),
           posteriores);
  if (processadas.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgInformacao,
            Vdconsts::text("ZuliSCancNotaNenhuma", manter ? QStringLiteral("cancelada") : QStringLiteral("excluída")));
    return;
  }
  const int c = processadas.size();
  const QString verbo = c == 1 ? (manter ? QStringLiteral("cancelada!") : QStringLiteral("excluída!"))
                               : (manter ? QStringLiteral("canceladas!") : QStringLiteral("excluídas!"));
  listar(MsgTree(TnTipoMensagem::ntMsgAviso,
                 Vdconsts::text(c == 1 ? "ZuliSCancNotaProcessada" : "ZuliSCancNotasProcessadas", c, verbo)),
         processadas);
  MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
}

void TZuliDPCancelarExcluirNotaFiscal::Executar() {
  TnDMPowerParam::Executar();
  LerParametros();
  VerificarNfse();
  if (!Session::current().ModoTeste() &&
      Ndialogs::nMessageDlg(Vdconsts::text("ZuliSConsequenciasCancelamentoExclusao"), DlgKind::Warning,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    throw EAbort();
  PerguntarProtocolo();

  TnFraProgresso& progresso = GetProgresso();
  const QList<Selecionada> selecao = Selecionar();
  QList<int> processadas, comRecebimento, anteriores, posteriores;
  TnNFSeArray notasNfse;
  if (selecao.isEmpty()) {
    Resumir(processadas, comRecebimento, anteriores, posteriores);
    return;
  }
  progresso.SetTextoTotal(QStringLiteral("Cancelamento da NFS-e"));
  {
    TransactionGuard transacao;
    FTabelasContabeis.clear();
    for (const char* t : {"SERVICONOTACTB", "KUXLCTOGER", "KUXLCTOCTB", "LCTOCTB"})
      if (TabelaExiste(nDMConexao(), QLatin1String(t))) FTabelasContabeis << QLatin1String(t);

    const QVariantList escritSerie{FCodigoEscrit, FSerie};
    QList<int> todas;
    {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select NUMERONS from SERVICONOTA where CODIGOESCRIT = ? and SERIENS = ? order by NUMERONS"),
          escritSerie);
      while (q.next()) todas << q.value(0).toInt();
    }
    QSet<int> recebidas;
    {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select distinct c.NUMERONS from CONTARECEBER c join CONTARECEBIDA ida"
                         " on ida.CODIGOESCRIT = c.CODIGOESCRIT and ida.NUMERODCTOCR = c.NUMERODCTOCR"
                         " where c.CODIGOESCRIT = ? and c.SERIENS = ? and c.NUMERONS is not null"),
          escritSerie);
      while (q.next()) recebidas.insert(q.value(0).toInt());
    }
    // The latest received invoice, as a number: a text maximum puts "9" after
    // "10" and reads an instalment "12-2" as nothing.
    int ultimaRecebida = 0;
    if (FOperacao == Excluir) {
      const auto l = nDMConexao().PrimeiraLinha(
          QStringLiteral("select max(re.NUMERONS) from CONTARECEBIDA rc join CONTARECEBER re"
                         " on re.CODIGOESCRIT = rc.CODIGOESCRIT and re.NUMERODCTOCR = rc.NUMERODCTOCR"
                         " where re.CODIGOESCRIT = ? and re.SERIENS = ?"),
          escritSerie);
      ultimaRecebida = l && !l->value(0).isNull() ? l->value(0).toInt() : 0;
    }
    QHash<int, QList<qint64>> chaves;
    if (FTabelasContabeis.contains(QLatin1String("SERVICONOTACTB"))) {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select NUMERONS, KUXCHAVELCTOCTB from SERVICONOTACTB where CODIGOESCRIT = ? and SERIENS = ?"
                         " order by KUXCHAVELCTOCTB"),
          escritSerie);
      while (q.next()) chaves[q.value(0).toInt()] << q.value(1).toLongLong();
    }

    for (const Selecionada& s : selecao) {
      const int n = s.numero;
      if (FOperacao == Excluir) {
        // Only the last invoice of its series may go: a later one still there keeps it.
        const bool haPosterior = std::any_of(todas.cbegin(), todas.cend(), [n](int x) { return x > n; });
        if (haPosterior) {
          progresso.IncProgressoParcial(QStringLiteral("Verificando as notas a serem excluídas..."));
          posteriores << n;
          continue;
        }
      }
      const bool anterior = FOperacao == Excluir && n < ultimaRecebida;
      if (recebidas.contains(n) || anterior) {
        (anterior ? anteriores : comRecebimento) << n;
        continue;
      }
      RemoverNota(s, chaves.value(n));
      processadas << n;
      if (FOperacao == CancelarNfse) {
        TnNFSe e;
        e.codigoEscrit = FCodigoEscrit;
        e.serie = FSerie.rightJustified(5, u' ');
        e.numero = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        e.numeroLote = s.numeroLote;
        e.protocolo = s.protocoloLote;
        e.numeroNfse = s.numeroNfse;
        e.codigoMunicipio = s.codigoRais;
        e.codigoVerificacao = s.codigoVerificacao;
        notasNfse << e;
      }
      if (s.protocolo > 0) LiberarProtocolo(s);
      todas.removeAll(n);
      progresso.SetTextoTotal(QStringLiteral("Carregando Nota(s) Fiscal(is)..."));
    }
    progresso.SetTextoTotal(QStringLiteral("Processando informações tabela SERVICOFIXOFATURADO"));
    if (!processadas.isEmpty()) DesfazerServicosFixos(processadas);
    progresso.IncProgressoParcial(QStringLiteral("Enviando ao banco de dados..."));
    ExecutarComandos();
    progresso.IncProgressoParcial(QStringLiteral("Aplicando atualizações..."));
    transacao.commit();
  }
  Resumir(processadas, comRecebimento, anteriores, posteriores);
  for (const char* classe :
       {"TZuliDMServicoNota", "TZuliDMServicoVariavel", "TZuliDMContaReceber", "TZuliDCContaReceber"})
    AtualizarDM(QLatin1String(classe));
  progresso.IncProgressoParcial(QStringLiteral("Cancelando NFS-e..."));
  if (FOperacao == CancelarNfse && !notasNfse.isEmpty()) FaseNfse(notasNfse);
  FFase.reset();
}

void TZuliDPCancelarExcluirNotaFiscal::VerificarNfse() {
  FFase.reset();
  if (FOperacao == CancelarNfse) {
    QString motivo;
    bool habilitado = false;
    try {
      // The phase lives beside the NFS-e core; where it is not loaded, no system is cancelled here.
      if (const auto* f = BuscarFaseCancelamentoNfse(QLatin1String(NomeFaseCancelamentoNfse))) FFase = (*f)(*this);
      habilitado = FFase && FFase->Habilitado();
    } catch (const Error& e) {
      motivo = e.mensagem();
    }
    if (!habilitado) {
      MessageNode* linha = MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaSistemaSemCancelamento"));
      if (!motivo.isEmpty()) MsgTree(TnTipoMensagem::ntMsgInformacao, motivo, linha);
      throw EAbort();
    }
  }
  if (!CapacidadesNFSe(FSistemaNFSe).cancelaUmaNota()) return;
  if (FNumeros.isEmpty()) throw EnParam(QStringLiteral("pNumeroNS"), Vdconsts::text("ZuliSCancNotaInformeNumero"));
  // The municipality is asked for one invoice: a list or a range cannot stand for it.
  const auto faixas = LerNumeros(QStringLiteral("pNumeroNS"), FNumeros);
  if (faixas.size() != 1 || faixas.front().first != faixas.front().second)
    throw EnParam(QStringLiteral("pNumeroNS"), Vdconsts::text("ZuliSCancNotaNumeroUnico"));
  const QVariant n = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("SERVICONOTACOMPLEM"), QStringLiteral("count(*)"),
      QStringLiteral("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ? and NFSENUMERO is not null"),
      {FCodigoEscrit, FSerie, faixas.front().first});
  if (n.toInt() > 0) return;
  MsgTree(TnTipoMensagem::ntMsgAviso,
          Vdconsts::text("ZuliSCancNotaSemComplemento", QString::number(faixas.front().first), FSerie));
  throw EAbort();
}

TNFSeGerada TZuliDPCancelarExcluirNotaFiscal::GerarNFSeGerada(const TnNFSe& e) const {
  TNFSeGerada r;
  r.codigoEscrit = QString::number(FCodigoEscrit);
  r.numeroRps = e.numero;
  r.serieRps = e.serie;
  r.codigoVerificacao = e.codigoVerificacao;
  r.numeroNfse = e.numeroNfse;
  r.cnpjPrestador = e.cnpjPrestador;
  r.inscricaoMunicipal = e.inscricaoMunicipal;
  r.codigoMunicipio = e.codigoMunicipio;
  return r;
}

void TZuliDPCancelarExcluirNotaFiscal::AtualizarComplementosRPSCancelados(const TNFSeGeradaArray& nfses) {
  TransactionGuard t;
  for (const TNFSeGerada& n : nfses) {
    const QDateTime d = TnUtilNFSE::DateTimeXMLToDateTime(n.dataCancelamento);
    nDMConexao().ExecuteDirect(
        QStringLiteral("update SERVICONOTACOMPLEM set NFSESTATUS = ?, NFSECANCELAMENTODATA = ?"
                       " where CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
        {n.status.trimmed().isEmpty() ? QStringLiteral("2") : n.status.trimmed(),
         d.isValid() ? QVariant(QDateTime(d.date(), QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime)),
         n.codigoEscrit.toInt(), n.serieRps.trimmed(), n.numeroRps.toInt()});
  }
  t.commit();
}

void TZuliDPCancelarExcluirNotaFiscal::FaseNfse(TnNFSeArray& notas) {
  const auto dados = nDMConexao().PrimeiraLinha(
      QStringLiteral("select es.INSCRFEDERAL, es.INSCRMUNIC, m.CODIGORAIS, m.CODIGOFEDERAL from ESCRITORIO e"
                     " join ESTAB es on es.CODIGOEMPRESA = e.CODIGOEMPRESA and es.CODIGOESTAB = e.CODIGOESTAB"
                     " left join MUNICIPIO m on m.SIGLAESTADO = es.SIGLAESTADO and m.CODIGOMUNIC = es.CODIGOMUNIC"
                     " where e.CODIGOESCRIT = ?"),
      {FCodigoEscrit});
  const QVariantList d = dados.value_or(QVariantList{{}, {}, {}, {}});
  const QString rais = d.value(2).isNull() ? QString() : d.value(2).toString().trimmed();
  // Whole: the system that names the municipality by it takes the code as
  // its batch sends it.
  const QString federal = d.value(3).toString().trimmed();
  for (TnNFSe& e : notas) {
    e.cnpjPrestador = Nutil::LimparStrToAlphaNumeric(d.value(0).toString());
    e.inscricaoMunicipal = FFase->ArrumarInscrMunicipal(d.value(1).toString(), rais.toInt());
    e.codigoFederal = federal;
    if (e.codigoMunicipio.trimmed().isEmpty()) e.codigoMunicipio = rais;
  }
  FFase->Cancelar(notas);
}

// Only a file that is there is pointed at.
static bool Escrito(const QString& arquivo) { return !arquivo.trimmed().isEmpty() && QFileInfo::exists(arquivo); }

void TZuliDPCancelarExcluirNotaFiscal::CancelarNotasUmaAUma(TnNFSeArray& notas, const EnvioCancelamento& enviar) {
  TNFSeGeradaArray canceladas;
  const auto escrever = [&] {
    if (canceladas.isEmpty()) return;
    AtualizarComplementosRPSCancelados(canceladas);
    MessageNode* linha = MsgTree(TnTipoMensagem::ntMsgConfirmacao,
                                 Vdconsts::text("ZuliSCancNotaNfseCanceladas", int(canceladas.size())));
    for (const TNFSeGerada& r : canceladas) {
      QString t = QStringLiteral("NFSe Nº %1 (%2 %3)").arg(r.numeroNfse.trimmed(), r.serieRps.trimmed(), r.numeroRps);
      if (!r.dadosCancelamento.trimmed().isEmpty()) t += QStringLiteral(". ") + r.dadosCancelamento.trimmed() + u'.';
      if (r.status.trimmed() == QLatin1String("3"))
        t += QStringLiteral(". ") + Vdconsts::text("ZuliSCancNotaAtencaoFiscal");
      MsgTree(TnTipoMensagem::ntMsgInformacao, t, linha);
    }
  };
  for (qsizetype i = 0; i < notas.size(); ++i) {
    const TnNFSe& e = notas[i];
    const QString prefixo = Vdconsts::text("ZuliSCancNotaPrefixoNfse", e.numero, e.serie.trimmed());
    QString arquivo;
    try {
      TNFSeGerada r = GerarNFSeGerada(e);
      const TRetornoWS resp = enviar(e, r, arquivo);
      // Every file of the exchange is named, for the office's records.
      QStringList arquivos;
      if (arquivo.endsWith(QLatin1String("_response.xml")))
        arquivos << arquivo.left(arquivo.size() - int(sizeof("_response.xml") - 1)) + QStringLiteral("_request.xml");
      arquivos << arquivo;
      for (const QString& a : arquivos)
        if (!a.trimmed().isEmpty() && QFileInfo::exists(a))
          MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaArquivoGravado", a));
      if (resp.sucesso) {
        r.dataCancelamento = TnUtilNFSE::DateTimeToDateTimeXML(resp.dataCancelamento);
        r.status = resp.status;
        r.dadosCancelamento = resp.mensagem;
        canceladas << r;
      } else {
        MsgTree(TnTipoMensagem::ntMsgErro,
                Vdconsts::text("ZuliSCancNotaNfseNaoCancelada", PegaDescNota(e), resp.mensagem));
        if (Escrito(arquivo))
          MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaConsulteArquivo", arquivo));
      }
    } catch (const ENumeroNFSe&) {
      MsgTree(TnTipoMensagem::ntMsgErro, prefixo + Vdconsts::text("ZuliSCancNotaRpsSemNfse"));
    } catch (const ECancelarNfse& x) {
      MsgTree(TnTipoMensagem::ntMsgErro, prefixo + QStringLiteral(" ") + x.mensagem());
      if (Escrito(arquivo))
        MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaConsulteArquivo", arquivo));
    } catch (...) {
      MessageNode* linha =
          MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaNfseNaoPuderam", int(notas.size() - i)));
      for (qsizetype j = i; j < notas.size(); ++j)
        MsgTree(TnTipoMensagem::ntMsgInformacao, PegaDescNota(notas[j]), linha);
      if (Escrito(arquivo))
        MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaConsulteArquivo", arquivo), linha);
      escrever();
      throw;
    }
  }
  escrever();
}

static const ClassRegistrar registro{{
    .name = "TZuliDPCancelarExcluirNotaFiscal",
    .kind = "DP",
    .create = fabrica<TZuliDPCancelarExcluirNotaFiscal>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Cancelar/Excluir Nota Fiscal",
               .index = 15,
               .modules = {Modulo::Zuli}}},
}};
