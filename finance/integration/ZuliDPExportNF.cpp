/*
 * Runs a fixed list of table copies from the system's own database into a second Firebird database
 * the user names. ValidarDado turns the parameters into the F fields, and Executar calls it itself
 * before connecting, so the connection and the filter work on values read in that same run.
 * Executar then walks kPassos in order, handing each select to one TZuliCopiaTabelas, all under a
 * single transaction guard on the destination. The commit comes only after the last step, so a
 * cancelled run ends in a rollback and a failed one never reaches the commit.
 */
#include "ZuliDPExportNF.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include "ZuliCopiaTabelas.h"
#include "ZuliIntegracaoMenus.h"
#include <QCoreApplication>
#include <QFileInfo>

using namespace platform;

namespace {

// Shared by the four connection parameters. It holds accented UTF-8 text, so it is turned into a
// QString with fromUtf8; a Latin-1 conversion would garble the title.
const char* const kGrupo = "Informações sobre a conexão DESTINO";

// One copy step. The position in kPassos matters beyond the order of the references: Executar
// picks steps 8 and 9 by number, so inserting or moving a row means revising those numbers too.
struct Passo {
  const char* selecao;
  const char* tabela;
  // True when the select takes the invoice period: it then has exactly two placeholders, start and
  // end date, calls SERVICONOTA "sn" and ends in its where clause, because Executar appends the
  // office filter on sn.CODIGOESCRIT as plain text. When false, the table is copied whole,
  // whatever offices were chosen.
  bool periodo;
};

// In the table order of the destination's references.
const Passo kPassos[] = {
    {" select * from KUXCFGCONTA", "KUXCFGCONTA", false},
    {" select * from KUXCONTA ", "KUXCONTA", false},
    {" select * from SERVICOESCRIT ", "SERVICOESCRIT", false},
    {" select * from BANCO ", "BANCO", false},
    {" select * from AGENCIA ", "AGENCIA", false},
    {" select * from CAIXACONTA ", "CAIXACONTA", false},
    {"select c.* from CLIENTE c join SERVICONOTA sn on sn.CODIGOCLIENTE = c.CODIGOCLIENTE where sn.DATAEMISSAONS"
     " between ? and ? ",
     "CLIENTE", true},
    {" select * from ESCRITORIO ", "ESCRITORIO", false},
    {" select * from CFGESCRITORIO ", "CFGESCRITORIO", false},
    {"select * from SERVICONOTA sn where sn.DATAEMISSAONS between ? and ? ", "SERVICONOTA", true},
    {"select sni.* from SERVICONOTAITEM sni join SERVICONOTA sn on sni.CODIGOESCRIT = sn.CODIGOESCRIT and"
     " sni.SERIENS = sn.SERIENS and sni.NUMERONS = sn.NUMERONS where sn.DATAEMISSAONS between ? and ? ",
     "SERVICONOTAITEM", true},
    {" select * from IMPOSTOGRUPO ", "IMPOSTOGRUPO", false},
    {" select * from IMPOSTO ", "IMPOSTO", false},
    {"select sni.* from SERVICONOTAIMPOSTO sni join SERVICONOTA sn on sni.CODIGOESCRIT = sn.CODIGOESCRIT and"
     " sni.SERIENS = sn.SERIENS and sni.NUMERONS = sn.NUMERONS where sn.DATAEMISSAONS between ? and ? ",
     "SERVICONOTAIMPOSTO", true},
    {"select cr.* from CONTARECEBER cr join SERVICONOTA sn on cr.CODIGOESCRIT = sn.CODIGOESCRIT and cr.SERIENS ="
     " sn.SERIENS and cr.NUMERONS = sn.NUMERONS where cr.NUMERONS is not null and sn.DATAEMISSAONS between ? and ? ",
     "CONTARECEBER", true},
};

// Columns of CFGESCRITORIO that ListaValores turns into entries of the copier's value list. A
// column missing here gets no entry, so its source value is handled like that of an ordinary
// column.
const char* const kCfgColunas[] = {"CODIGOHISTCTBCLIENTE",
                                   "COMPLHISTCTBCLIENTE",
                                   "CODIGOHISTCTBFORN",
                                   "COMPLHISTCTBFORN",
                                   "CODIGOHISTCTBCLIENTERECEB",
                                   "COMPLHISTCTBCLIENTERECEB",
                                   "CODIGOHISTCTBFORNRECEB",
                                   "COMPLHISTCTBFORNRECEB",
                                   "CODIGOCAIXAPLANOPGTO",
                                   "CODIGOCAIXAPLANOPGTOMULTA",
                                   "CODIGOCAIXAPLANOPGTOJURO",
                                   "CODIGOCAIXAPLANOPGTODCTO",
                                   "CODIGOCAIXAPLANORCTOMULTA",
                                   "CODIGOCAIXAPLANORCTOJURO",
                                   "CODIGOCAIXAPLANORCTODCTO",
                                   "CODIGOCAIXAPLANORCTOTARIFA",
                                   "CODIGOIMPOSTOIRRF",
                                   "VARIACAOIMPOSTOIRRF",
                                   "CODIGOTABCTBFINIRRF",
                                   "CODIGOIMPOSTOINSS",
                                   "VARIACAOIMPOSTOINSS",
                                   "CODIGOTABCTBFININSS",
                                   "CODIGOIMPOSTOCSLL",
                                   "VARIACAOIMPOSTOCSLL",
                                   "CODIGOTABCTBFINCSLL",
                                   "CODIGOIMPOSTOPIS",
                                   "CODIGOIMPOSTOISS",
                                   "VARIACAOIMPOSTOISS",
                                   "VARIACAOIMPOSTOPIS",
                                   "CODIGOTABCTBFINPIS",
                                   "CODIGOIMPOSTOCOFINS",
                                   "VARIACAOIMPOSTOCOFINS",
                                   "CODIGOTABCTBFINCOFINS",
                                   "CODIGOIMPOSTOPISCOFINSCSLL",
                                   "VARIACAOIMPOSTOPISCOFINSCSLL",
                                   "CODIGOTABCTBFINISSRETIDO"};

// Puts the registered message for `id` first and the original error text below it, so the user
// sees both which stage failed and why.
QString Falha(const char* id, const QString& original) {
  return Vdconsts::text(id) + QStringLiteral("\r\nMsg Original: \r\n") + original;
}

}  // namespace

// Builds entries of the form Table.Column=value, with a single dot as the value in each of them.
// For example, CODIGOIMPOSTOISS in kCfgColunas becomes "CFGESCRITORIO.CODIGOIMPOSTOISS=.". The
// method is static and reads no parameter, so the list is the same for every run.
QStringList TZuliDPExportNF::ListaValores() {
  QStringList l{QStringLiteral("Cliente.CodigoEmpresa=."), QStringLiteral("Cliente.CodigoEstab=."),
                QStringLiteral("Cliente.CodigoPessoa=."), QStringLiteral("Escritorio.CodigoEmpresa=."),
                QStringLiteral("Escritorio.CodigoEstab=.")};
  for (const char* c : kCfgColunas) l << QStringLiteral("CFGESCRITORIO.%1=.").arg(QLatin1String(c));
  l << QStringLiteral("IMPOSTO.CODIGOMOEDA=.");
  return l;
}

void TZuliDPExportNF::DataModuleCreate() {
  // The source is only read; the destination has its own transaction.
  FNaoCriarTrans = true;
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

// The aliases declared here are the ones ValidarDado reads back; pDataInicial and pDataFinal come
// from AddParamsPeriodo. Renaming one means changing both places.
void TZuliDPExportNF::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 10,
                   .dictionary = "CODIGOESCRIT",
                   .lookupClass = "TDabuDCEscritorio",
                   .required = true});
  AddParamsPeriodo(params, 20, 30, {.dicaInicial = "Data Inicial", .dicaFinal = "Data Final"});
  params.AddParam({.alias = "pArquivo",
                   .caption = "Banco de dados",
                   .position = 40,
                   .group = QString::fromUtf8(kGrupo),
                   .required = true,
                   .hint = "Informe o nome do arquivo de conexão"});
  params.AddParam({.alias = "pUsuario",
                   .caption = "Usuário",
                   .position = 50,
                   .group = QString::fromUtf8(kGrupo),
                   .required = true,
                   .hint = "Informe o nome do usuário de conexão"});
  // Headless, an empty password is taken from ZULI_DB_PASSWORD.
  params.AddParam({.alias = "pSenha",
                   .caption = "Senha",
                   .position = 60,
                   .group = QString::fromUtf8(kGrupo),
                   .hint = "Informe a senha de conexão",
                   .mascarado = true});
  // Oracle stays in the list with value 0, but ValidarDado refuses it; the default of 1 is the
  // choice that passes.
  params.AddParam({.alias = "pBanco",
                   .caption = "Tipo do Banco",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 70,
                   .group = QString::fromUtf8(kGrupo),
                   .list = "Oracle=0;FireBird=1;",
                   .required = true,
                   .defaultValue = "1",
                   .hint = "Informe o banco de dados"});
}

// Fills every F field the run uses and raises EnParam with the alias of the parameter at fault. It
// can run more than once, since it overwrites the fields each time and opens nothing.
void TZuliDPExportNF::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  FCodigoEscrit = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed();
  FDataInicial = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FDataFinal = Param(QStringLiteral("pDataFinal")).GetAsDate();
  FArquivo = Param(QStringLiteral("pArquivo")).GetAsString().trimmed();
  FUsuario = Param(QStringLiteral("pUsuario")).GetAsString().trimmed();
  FSenha = Param(QStringLiteral("pSenha")).GetAsString().trimmed();
  bool ok = false;
  FBanco = Param(QStringLiteral("pBanco")).GetAsString().trimmed().toInt(&ok);
  // Text that is no number counts as 0 and so meets the same refusal as Oracle on the next line.
  if (!ok) FBanco = 0;
  if (FBanco == 0) throw EnParam(QStringLiteral("pBanco"), Vdconsts::text("ZuliSExportNFSomenteFirebird"));
  // Equal dates pass, giving a period of one day. The comparison is made only when both dates are
  // valid.
  if (FDataInicial.isValid() && FDataFinal.isValid() && FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataInicial"), Vdconsts::text("ZuliSFiscalPeriodoInvertido"));
  // Only integers and ranges reach the office filter.
  Nutilinclusao::FilterInterval(QStringLiteral("sn.CODIGOESCRIT"), FCodigoEscrit, Nutilinclusao::tiNumeric, true);
}

void TZuliDPExportNF::Executar() {
  TnDMPowerParam::Executar();
  ValidarDado();
  // Must follow ValidarDado, which sets FSenha from the parameter again. A typed password wins;
  // the environment is consulted only when the field was left empty.
  if (FSenha.isEmpty()) FSenha = qEnvironmentVariable("ZULI_DB_PASSWORD");

  std::unique_ptr<TnDMConexao> destino;
  // Every Error raised in this block, the two refusals below included, reaches the user wrapped in
  // the connection message.
  try {
    ConnectionSettings s = ConnectionSettings::fromText(FArquivo);
    s.user = FUsuario;
    s.password = FSenha;
    // A mistyped file must not become a new empty database.
    if (!s.servidor() && !QFileInfo::exists(s.path))
      throw Error(Vdconsts::text("ZuliSExportNFArquivoInexistente", s.path));
    // Copying the system's database into itself would only rewrite its rows.
    const ConnectionSettings& proprio = nDMConexao().settings();
    // Canonical paths resolve links and relative parts, so two spellings of one file compare
    // equal. A missing file would give an empty canonical path, which is why existence is tested
    // first. The comparison applies only when neither side is a server connection.
    if (!s.servidor() && !proprio.servidor() &&
        QFileInfo(s.path).canonicalFilePath() == QFileInfo(proprio.path).canonicalFilePath())
      throw Error(Vdconsts::text("ZuliSExportNFMesmoBanco", s.path));
    destino = nSQLConnectionNew(s);
  } catch (const Error& e) {
    throw Error(Falha("ZuliSExportNFConexao", e.mensagem()));
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSExportNFDestino", destino->settings().descricao()));

  TnFraProgresso& pr = GetProgresso();
  pr.ConfigurarProgressos(static_cast<int>(std::size(kPassos)), QStringLiteral("Exportando..."), 0, {});
  // Clears a cancel request left from before, which would otherwise make the first step count as
  // aborted.
  pr.LimparCancelamento();
  TZuliCopiaTabelas copia(nDMConexao(), *destino);
  copia.Substituir = true;
  copia.Valores = ListaValores();
  copia.AoMensagem = [this](const QString& t) { MsgTree(TnTipoMensagem::ntMsgInformacao, t); };
  // Built once and reused by every period step. It is the same call ValidarDado made to check the
  // office list, this time keeping the text.
  const QString filtro =
      Nutilinclusao::FilterInterval(QStringLiteral("sn.CODIGOESCRIT"), FCodigoEscrit, Nutilinclusao::tiNumeric, true);

  TransactionGuard g(*destino);
  bool abortado = false;
  int passo = 0;
  for (const Passo& p : kPassos) {
    ++passo;
    // Lets pending interface events in between tables, so that a click on cancel is noticed by the
    // test below. A table already being copied is not interrupted by this loop.
    QCoreApplication::processEvents();
    const QString tabela = QLatin1String(p.tabela);
    pr.IncProgressoTotal(tabela);
    if (Cancelado()) {
      // Once set, this is never cleared, and the loop goes on so that progress and AoPasso still
      // count all 15 steps. The outcome is decided after the loop.
      abortado = true;
      MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Abortado pelo usuário!"));
    } else {
      try {
        // Steps 8 and 9 are ESCRITORIO and CFGESCRITORIO. The flag is assigned on every pass
        // because the same copier serves all the steps; set only for those two, it would carry
        // over to step 10, SERVICONOTA.
        copia.SomenteColunasComuns = passo == 8 || passo == 9;
        QString sql = QLatin1String(p.selecao);
        QVariantList binds;
        if (p.periodo) {
          sql += filtro + u' ';
          // The order follows the placeholders of "between ? and ?". The office filter is part of
          // the text and adds no bind here.
          binds << FDataInicial << FDataFinal;
        }
        copia.Configurar(sql, binds, tabela);
        copia.Transferir();
      } catch (const Error& e) {
        // Adds the table name to the error. The exception leaves the loop, so later steps do not
        // run and the commit is not reached.
        throw Error(Falha("ZuliSExportNFFalhaPasso", Vdconsts::text("ZuliSExportNFTabela", tabela) + e.mensagem()));
      }
    }
    if (AoPasso) AoPasso(passo);
  }
  // Even tables fully copied before the cancellation are given up, so the destination does not
  // receive invoices without their items or taxes.
  if (abortado) {
    g.rollback();
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSExportNFNadaGravado"));
    return;
  }
  g.commit();
  MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído"));
}

static const ClassRegistrar registro({
    .name = "TZuliDPExportNF",
    .kind = "DP",
    .create = fabrica<TZuliDPExportNF>,
    .menus = {{.category = zuli::menu::Arquivos110,
               .caption = "Exportar Notas Fiscais",
               .index = 5,
               .modules = {Modulo::Zuli}}},
});
