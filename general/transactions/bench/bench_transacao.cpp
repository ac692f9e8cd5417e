// What the transaction page costs beside what the database costs: 300 and
// then 3,000 movements of two lines typed into the page as a clerk types them
// (one page open for them all: an origin row and a destination row posted,
// then its save, which validates, draws the keys and writes each in a
// database transaction of its own, and leaves the page at a new one) on a
// database the program made that already holds 400,000 cash entries of the
// office. No command line saves a transaction: the typing runs in a child
// process of this benchmark that starts as the program does (engine, the
// program's libraries, the login), timed from outside as the other lines
// time the program. Beside each, the rows they wrote (every table) inserted
// again through Firebird's client API, each saved transaction's rows in a
// commit of their own as the page made them: each commit is a flush of the
// pages it touched.
#include "../KuxDPTransacao.h"

#include <bench_cliente_api.h>
#include <bench_support.h>

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/program.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QSqlQuery>

#include <cstdio>
#include <tuple>

using namespace platform;
using Lista = TnKuxDPTransacao::Lista;

namespace {

constexpr int Transacoes = 300, Historico = 400000;
const QDate Dia(2026, 3, 2);

Decimal valor(int i) { return Decimal::fromScaled(1000 + i * 37 % 50000, 2); }

// The page opened on a movement of office 1, as the desk opens it. Made as
// its base: the class's type information is in the loaded library, not here.
DMPtr<TnDMPowerParamTab> abrirPagina() {
  auto p = CriarDMNovoAs<TnDMPowerParamTab>(QStringLiteral("TnKuxDPTransacao"));
  TnpqPowerParam& params = p->npqPowerParam;
  params.Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(1);
  params.Param(QStringLiteral("pCodigoAcerto")).Clear();
  params.Param(QStringLiteral("pTipoOper")).SetAsInteger(static_cast<int>(kux::TFinalidadeAcerto::tsMovimentacao));
  params.Param(QStringLiteral("pDataOper")).SetAsDate(Dia);
  const RunResult r = ProcessRunner().run(*p);
  if (r.status != RunResult::Status::Concluido || !r.semErros) {
    std::fprintf(stderr, "transactions: %s %s\n", qPrintable(r.mensagem), qPrintable(p->TextoMensagens()));
    return {};
  }
  return p;
}

// A row of a grid posted with its account and value: the page writes its line.
void digitarLinha(Dataset& ds, int conta, const Decimal& v) {
  if (ds.state() != DataSetState::Insert) ds.append();
  ds[QStringLiteral("CODIGOCONTA")].setValue(conta);
  ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(v));
  ds.post();
}

// The child: a process that starts as the program does (its engine in
// Classic mode, its libraries for module Zuli, the administrator's login),
// opens the page on the database and types `transacoes` movements into it.
int Digitar(const QString& banco, int transacoes) {
  PrepararMotorEmbutido();
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "transactions", {QStringLiteral("TnKuxDPTransacao")})) return 2;
  TnDMConexao& con = nDMConexao();
  con.open(ConnectionSettings::fromText(banco));
  // The page checks the clerk's rights: the administrator types.
  try {
    Session::current().login(QStringLiteral("admin"), QStringLiteral("s"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "transactions: the login was refused: %s\n", e.what());
    return 2;
  }
  int salvas = 0;
  {
    DialogsGuard dialogos(std::make_unique<HeadlessDialogs>());
    DMPtr<TnDMPowerParamTab> processo = abrirPagina();
    if (!processo) return 1;
    auto& pagina = static_cast<TnKuxDPTransacao&>(*processo);
    for (int i = 0; i < transacoes; ++i) {
      digitarLinha(pagina.Linhas().CdsOrigem, 3, valor(i));
      digitarLinha(pagina.Linhas().CdsDestino, 4, valor(i));
      pagina.actGravarExecute();
      // A refused save keeps its lines on the page: the rest would pile on them.
      if (pagina.CodigoAcerto() != 0 || pagina.GetTemAlteracao() || pagina.TemMsgErro()) {
        std::fprintf(stderr, "transactions: %d not saved: %s\n", i + 1, qPrintable(pagina.TextoMensagens()));
        break;
      }
      ++salvas;
    }
  }
  con.close();
  bibliotecas.unloadAll();
  std::printf("%d saved\n", salvas);
  return salvas == transacoes ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // bench_transacao --database FILE --digitar N: the child the line times.
  if (argc == 5 && qstrcmp(argv[1], "--database") == 0 && qstrcmp(argv[3], "--digitar") == 0) {
    NomearFusoHorario();
    QCoreApplication app(argc, argv);
    return Digitar(QString::fromLocal8Bit(argv[2]), QByteArray(argv[4]).toInt());
  }
  bench::AmbienteBench ambiente(argc, argv);
  const QString banco = ambiente.arquivo(QStringLiteral("transacoes.fdb"));
  if (!bench::BancoDoPrograma(banco, "transactions")) return 0;
  {
    TnDMConexao& con = ambiente.abrirBancoDoPrograma(banco);
    con.ExecuteDirect(QStringLiteral(
        "update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX) values (1, '2026-01-01')"
        " matching (CODIGOESCRIT)"));
    for (const auto& [codigo, tipo, classif, descr] :
         {std::tuple{1, 1, "1", "Ativo"}, std::tuple{2, 1, "1.01", "Disponível"}, std::tuple{3, 2, "1.01.001", "Caixa"},
          std::tuple{4, 2, "1.01.002", "Banco"}})
      con.ExecuteDirect(
          QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
                         " MODALIDADECONTA, BALANCOFINANCEIRO) values (?, ?, ?, ?, 1, 0, '0')"),
          {codigo, tipo, QString::fromUtf8(classif), QString::fromUtf8(descr)});
    // A year and more of the office's cash entries, written by the server itself.
    con.ExecuteDefinition(
        QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= %1) do begin"
            " insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
            " CODIGOHISTCTB, VALORCAIXA, CODIGOUSUARIO, DATAHORALCTO) values (1, :i, dateadd(mod(:i, 420) day to"
            " date '2025-01-01'), iif(mod(:i, 2) = 0, 1, -1), 3 + mod(:i, 2), 2, 0, 10.5, 1, current_timestamp);"
            " i = i + 1; end end")
            .arg(Historico));
    con.close();
  }
  std::vector<bench::Tamanho> tamanhos;
  for (int transacoes : {Transacoes, Transacoes * 10}) {
    const QString salvas = QStringLiteral("%1 saved").arg(transacoes);
    bench::Tamanho t = bench::MedirPrograma(
        QStringLiteral("transactions"), banco, transacoes,
        {.args = {QStringLiteral("--digitar"), QString::number(transacoes)},
         .conferir = [salvas](const bench::SaidaPrograma& r) { return r.saida.contains(salvas) ? QString() : salvas; },
         // Each saved transaction's rows in a commit of their own, as the page committed them.
         .transacoes = 0,
         .executavel = QCoreApplication::applicationFilePath()});
    t.detalhe = QStringLiteral(" over %1 cash entries").arg(Historico) + t.detalhe;
    tamanhos.push_back(t);
  }
  bench::ImprimirTamanhos(QStringLiteral("transactions"), QStringLiteral("saved"), tamanhos,
                          "client API insert, a commit each");
  return 0;
}
