// --run: one registered process driven from the command line.
#include <platform/text.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/process_grid.h>
#include <platform/reports.h>
#include <platform/linha_progresso.h>
#include <platform/registry.h>
#include <platform/runner.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QDate>
#include <QTextStream>
#include <cstdio>

namespace platform {

namespace {

QDate lerData(const QString& texto) {
  const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) throw EUsoInvalido(QStringLiteral("Data inválida: %1 (use dd/mm/aaaa).").arg(texto));
  return d;
}

void garantir(SelectionParams& p, const QString& nome, QMetaType tipo) {
  if (!p.has(nome)) p.add(nome, tipo);
}

}  // namespace

// --office and --period go through the module's selection as a confirmed
// dialog would: its checks, its copies to the other pairs, its running values.
void AplicarSelecaoDaLinhaDeComando(const ProgramOptions& o) {
  if (o.office.isEmpty() && o.period.isEmpty()) return;
  TnDMSelecao& sel = TnSelecao::GetInstance();
  QStringList nomes;
  if (!o.office.isEmpty()) {
    bool ok = false;
    const int escritorio = o.office.toInt(&ok);
    if (!ok || escritorio <= 0) throw EUsoInvalido(QStringLiteral("Escritório inválido: %1.").arg(o.office));
    // The offices live in the suite's table; a program without it has none to check.
    if (TabelaExiste(nDMConexao(), QStringLiteral("ESCRITORIO")) &&
        !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOESCRIT"),
                                          QStringLiteral("CODIGOESCRIT = ?"), {escritorio}))
      throw EUsoInvalido(QStringLiteral("Escritório %1 não cadastrado.").arg(escritorio));
    garantir(sel.nSelecao, QStringLiteral("CodigoEscrit"), QMetaType(QMetaType::Int));
    sel.nSelecao.setValue(QStringLiteral("CodigoEscrit"), escritorio);
    nomes << QStringLiteral("CodigoEscrit");
  }
  if (!o.period.isEmpty()) {
    const QStringList partes = o.period.split(QLatin1Char('-'));
    if (partes.size() != 2)
      throw EUsoInvalido(QStringLiteral("Período inválido: %1 (use dd/mm/aaaa-dd/mm/aaaa).").arg(o.period));
    const QString de = QStringLiteral("DataMovFin_MAIORIGUAL"), ate = QStringLiteral("DataMovFin_MENORIGUAL");
    garantir(sel.nSelecao, de, QMetaType(QMetaType::QDate));
    garantir(sel.nSelecao, ate, QMetaType(QMetaType::QDate));
    const QDate inicio = lerData(partes.at(0)), fim = lerData(partes.at(1));
    if (inicio > fim) throw EUsoInvalido(QStringLiteral("Período inválido: a data inicial é posterior à final."));
    sel.nSelecao.setValue(de, inicio);
    sel.nSelecao.setValue(ate, fim);
    nomes << de << ate;
  }
  bool podeFechar = true;
  sel.FormCloseQuery(nullptr, podeFechar);
  if (!podeFechar) throw EUsoInvalido(QStringLiteral("Seleção recusada."));
  sel.Atualizar(nullptr, nomes.join(QLatin1Char(';')));
  sel.DepoisConfirmacao(nullptr);
}

static int executarProcesso(const ProgramOptions& o) {
  QTextStream out(stdout), err(stderr);
  const ClassInfo* info = &ClasseDoComando(o.className, {QStringLiteral("DP")}, QStringLiteral("--run"));
  // The process fills its parameters from the selection as it is built.
  AplicarSelecaoDaLinhaDeComando(o);
  auto processo = CriarDMNovoAs<TnDMPowerParam>(info->name);
  if (!processo) throw EUsoInvalido(QStringLiteral("%1 não é um processo.").arg(o.className));
  if (const QString motivo = processo->MotivoSemTela(); !motivo.isEmpty()) throw EUsoInvalido(motivo);

  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(o.answers, true));

  for (const QString& par : o.assignments) {
    const int igual = par.indexOf(QLatin1Char('='));
    const QString alias = par.left(igual), valor = par.mid(igual + 1);
    if (!processo->npqPowerParam.ParamUnCheck(alias))
      throw EUsoInvalido(QStringLiteral("Parâmetro %1 não existe em %2.").arg(alias, info->name));
    try {
      TnpqParamItem& item = processo->Param(alias);
      if (const QString recusa = Nutil::RecusaDoTextoDeFora(valor, item.titulo()); !recusa.isEmpty())
        throw EnParam(alias, recusa);
      item.SetAsString(valor);
    } catch (const EnParam& e) {
      err << alias << ": " << e.mensagem() << '\n';
      return 1;
    }
  }

  RunResult r;
  {
    // Progress on standard error, ended before the run's messages follow it.
    TnLinhaProgresso linha(err);
    linha.Acompanhar(processo->GetProgresso());
    r = ProcessRunner().run(*processo);
  }
  if (auto* grade = dynamic_cast<TnDMPowerParamGrid*>(processo.get());
      grade && r.status == RunResult::Status::Concluido && r.semErros) {
    try {
      grade->ConcluirSemTela();
    } catch (const Error& e) {
      r.semErros = false;
      if (processo->GetMsgLista().count(TnTipoMensagem::ntMsgErro) == 0)
        processo->Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
    }
    if (processo->GetMsgLista().count(TnTipoMensagem::ntMsgErro) > 0) r.semErros = false;
  }
  const QString lista = processo->GetMsgLista().toText();
  const QString arvore = processo->GetMsgTreeLista()->toText();
  if (!lista.isEmpty()) out << lista << (lista.endsWith('\n') ? "" : "\n");
  if (!arvore.isEmpty()) out << arvore << (arvore.endsWith('\n') ? "" : "\n");
  if (r.status == RunResult::Status::Recusado)
    err << (r.item.isEmpty() ? QString() : r.item + QStringLiteral(": ")) << r.mensagem << '\n';
  // A query gives what its print button gives: the file, then its outputs.
  auto* consulta = dynamic_cast<TnDMPowerParamGrid*>(processo.get());
  if (consulta && r.status == RunResult::Status::Concluido && r.semErros) {
    try {
      const QString caminho = consulta->ImprimirResultado();
      if (!caminho.isEmpty()) out << caminho << '\n';
    } catch (const ERelatorioNaoGravado& e) {
      err << QStringLiteral("Relatório não emitido: ") << e.mensagem() << '\n';
      return 1;
    }
    for (const QString& saida : consulta->PegarSaidas()) out << saida << '\n';
  }
  return r.semErros ? 0 : 1;
}

static const bool registrado = [] {
  ProjectRunner::registerCommand(ProgramOptions::Comando::Run, executarProcesso);
  return true;
}();

}  // namespace platform
