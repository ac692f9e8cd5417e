/*
 * Reads a bank statement through the shared engine and lists the descriptions that KUXCBEXTRATO
 * lacks, so that the user can edit, deselect and save them. Executar fills the grid, Alternar and
 * InverterSelecao change the marks, and Salvar inserts the marked rows. Posts pass through
 * antesDePostar, which refuses registered descriptions and keeps FSelecionados in step with the
 * marks. ConcluirSemTela covers a run without a screen by listing the rows and asking before it
 * saves.
 */
#include "KuxDPBuscarDadosCadastraisExtrato.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QScopeGuard>

using namespace platform;

TnKuxDPBuscarDadosCadastraisExtrato::TnKuxDPBuscarDadosCadastraisExtrato(QObject* parent)
    : TnDMPowerParamGrid(parent), FMotor(&kux::TnConciliacaoBancaria::GetInstance()) {
  // The search only reads and Salvar opens its own transaction, so no surrounding one is wanted.
  FNaoCriarTrans = true;
}

void TnKuxDPBuscarDadosCadastraisExtrato::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit", .kind = TnTipoParam::ntpTexto, .position = 0, .visible = false});
  params.AddParam({.alias = "pTipoArquivo",
                   .caption = "Tipo Arquivo",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 1,
                   .list = kux::extrato::ValoresTipoArquivo(),
                   .required = true,
                   .defaultValue = "1",
                   .hint = "Selecione o tipo de arquivo com o extrato do banco"});
  params.AddParam({.alias = "pCaminhoArq",
                   .caption = "Arquivo",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 2,
                   .dictionary = "DICARQUIVOABRIR",
                   .required = true,
                   .hint = "Selecione o arquivo com o extrato do banco"});
}

void TnKuxDPBuscarDadosCadastraisExtrato::DataModuleCreate() {
  TnDMPowerParamGrid::DataModuleCreate();
  SetMsgExibir(true);
  SetDBGridReadOnly(false);
  SetPesquisa(false);
  Dataset& ds = nClientDataSet;
  ds.setFieldDefs({
      {.name = "Codigo", .type = FieldType::Integer, .label = "Código", .visible = false},
      {.name = "Descricao", .type = FieldType::String, .size = 100, .label = "Descrição"},
      {.name = "Selecionar", .type = FieldType::Integer, .visible = false},
  });
  ds.setLogChanges(false);
  ds.createDataSet();
  ds.events.BeforePost.connect([this](Dataset&) { antesDePostar(); });
  // Rows may be appended while Executar fills the list, when FCarregando is true; at other times a
  // new row is refused.
  ds.events.OnNewRecord.connect([this](Dataset&) {
    if (!FCarregando) throw Error(QStringLiteral("Não é permitido inserir um registro neste módulo!"));
  });
  AddAcaoGrade({QStringLiteral("Inverter Seleção"), QStringLiteral("Inverter Seleção"), QStringLiteral("F6"),
                [this] { InverterSelecao(); }});
  AddAcaoGrade({QStringLiteral("Salvar"), QStringLiteral("Salvar"), QStringLiteral("F4"), [this] { Salvar(); }});
}

void TnKuxDPBuscarDadosCadastraisExtrato::antesDePostar() {
  Dataset& ds = nClientDataSet;
  // A description is compared exactly: case and spaces count.
  if (FRegistradas.contains(ds["Descricao"].asString())) throw Error(kux::TKuxMensagens::DescricaoBancariaJaExiste());
  // The counter moves by the difference between the new and the stored mark: unmarking gives 0 - 1
  // = -1, editing the text of a marked row gives 1 - 1 = 0. A row being inserted has no earlier
  // mark, so it counts from zero.
  const bool antes = ds.state() == DataSetState::Edit && ds["Selecionar"].oldValue().toInt() == 1;
  const bool agora = ds["Selecionar"].asInteger() == 1;
  FSelecionados += (agora ? 1 : 0) - (antes ? 1 : 0);
}

void TnKuxDPBuscarDadosCadastraisExtrato::Executar() {
  TnDMPowerParamGrid::Executar();
  // Reset before loading, because each row posted below adds its own 1 through antesDePostar.
  FSelecionados = 0;
  FRegistradas.clear();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOEXTRATO, DESCREXTRATO from KUXCBEXTRATO order by CODIGOEXTRATO"));
  while (q.next()) FRegistradas << q.value(1).toString();
  kux::TnConciliacaoBancaria& m = *FMotor;
  // The engine is a shared instance by default, so it is cleared before it receives this run's
  // inputs.
  m.Clear();
  m.Escritorios = Param("pCodigoEscrit").GetAsString().trimmed();
  m.TipoArquivo = Param("pTipoArquivo").GetAsString().toInt();
  m.CaminhoArquivo = Param("pCaminhoArq").GetAsString().trimmed();
  m.CarregarArquivo();
  m.CarregarExtrato();
  Dataset& ds = nClientDataSet;
  ds.emptyDataSet();
  if (m.Extratos.empty()) throw Error(QStringLiteral("O extrato não possui lançamentos."));
  FCarregando = true;
  ds.disableControls();
  // The guard also runs when a post throws, so the insert ban and the grid display come back
  // either way.
  const auto fim = qScopeGuard([&] {
    FCarregando = false;
    ds.first();
    ds.enableControls();
  });
  // Starting from the registered descriptions lets one list drop both known and repeated texts.
  // With B registered, a file holding A, B, A yields a single row, A.
  QStringList vistas = FRegistradas;
  int numero = 0;
  for (const kux::ExtratoPtr& e : m.Extratos) {
    if (vistas.contains(e->HistoricoExtrato)) continue;
    ds.append();
    ds["Codigo"].setValue(++numero);
    ds["Descricao"].setValue(e->HistoricoExtrato);
    ds["Selecionar"].setValue(1);
    ds.post();
    vistas << e->HistoricoExtrato;
  }
}

void TnKuxDPBuscarDadosCadastraisExtrato::Alternar() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  // A row the user is already editing keeps its pending text, which is posted together with the
  // new mark.
  if (ds.state() != DataSetState::Edit) ds.edit();
  ds["Selecionar"].setValue(ds["Selecionar"].asInteger() == 1 ? 0 : 1);
  ds.post();
}

void TnKuxDPBuscarDadosCadastraisExtrato::InverterSelecao() {
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  ds.disableControls();
  const auto fim = qScopeGuard([&] {
    ds.first();
    ds.enableControls();
  });
  for (ds.first(); !ds.eof(); ds.next()) Alternar();
}

void TnKuxDPBuscarDadosCadastraisExtrato::nDBGridKeyDown(int& key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Alternar();
    key = 0;
  }
}

void TnKuxDPBuscarDadosCadastraisExtrato::Salvar() {
  if (FSelecionados < 1) return;
  Dataset& ds = nClientDataSet;
  // Posts an edit still open in the grid, so the typed text passes antesDePostar and is what gets
  // inserted.
  if (ds.state() != DataSetState::Browse) ds.post();
  TnDMConexao& con = nDMConexao();
  QList<int> salvas;
  QStringList descricoes;
  QString atual;
  try {
    TransactionGuard transacao(con);
    // The next code is asked for once and then counted up locally. If it is 32766, two rows fit
    // and a third stops the whole save at the limit check.
    qint64 codigo = nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("KUXCBEXTRATO"), QStringLiteral("CODIGOEXTRATO"),
                                                       {}, 32767, 1);
    for (int i = 0; i < ds.recordCount(); ++i) {
      if (ds.valueAt(i, ds["Selecionar"].index()).toInt() != 1) continue;
      // Declared outside the try block so that the error message can name the description that
      // failed.
      atual = ds.valueAt(i, ds["Descricao"].index()).toString();
      if (codigo > 32767) throw Error(QStringLiteral("Limite de numeração atingido (32767)."));
      // The text is cut to 70 characters, the size of DESCREXTRATO, while the grid accepts 100.
      con.ExecuteDirect(QStringLiteral("insert into KUXCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (?, ?)"),
                        {codigo++, atual.left(70)});
      salvas << i;
      descricoes << atual;
    }
    transacao.commit();
  } catch (const Error& e) {
    // Nothing was saved: every row stays, the failing one named.
    LimparMsgLista();
    Msg(TnTipoMensagem::ntMsgErro,
        QStringLiteral("A descrição \"%1\" não foi gravada: %2 Nenhuma descrição foi salva.").arg(atual, e.mensagem()));
    return;
  }
  ds.disableControls();
  // Removing from the bottom up keeps the remaining indexes valid: for saved rows 0 and 2, record
  // 3 goes first and then record 1. The loop index counts from 0 and record numbers from 1.
  // Removal does not pass antesDePostar, so the counter is lowered by hand.
  for (auto it = salvas.rbegin(); it != salvas.rend(); ++it) {
    ds.setRecNo(*it + 1);
    ds.remove();
    --FSelecionados;
  }
  ds.first();
  ds.enableControls();
  // Without this, a row left in the list could be edited into a description that has just been
  // saved.
  FRegistradas << descricoes;
  LimparMsgLista();
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Descrições bancárias salvas com sucesso!"));
}

void TnKuxDPBuscarDadosCadastraisExtrato::ConcluirSemTela() {
  Dataset& ds = nClientDataSet;
  // The lines are collected first, because Salvar clears the messages and removes the saved rows.
  QStringList linhas;
  for (int i = 0; i < ds.recordCount(); ++i)
    linhas << QStringLiteral("Descrição: %1").arg(ds.valueAt(i, ds["Descricao"].index()).toString());
  for (const QString& l : linhas) Msg(TnTipoMensagem::ntMsgInformacao, l);
  if (FSelecionados < 1) return;
  // Answer 0 is the yes. Starting at 1 means that nothing is saved unless that answer arrives.
  int resposta = 1;
  try {
    resposta = Ndialogs::nMessageDlg(QStringLiteral("Salvar as %1 descrições bancárias?").arg(FSelecionados),
                                     DlgKind::Confirmation);
  } catch (const Error&) {
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Nada gravado (responda Sim para salvar as descrições)."));
    return;
  }
  if (resposta != 0) return;
  Salvar();
  // The save starts the list afresh: what was listed goes under its outcome.
  for (const QString& l : linhas) Msg(TnTipoMensagem::ntMsgInformacao, l);
}

TnDMPowerParamGrid::EstiloCelula TnKuxDPBuscarDadosCadastraisExtrato::PegarEstiloCelula(int linha,
                                                                                        const QString&) const {
  EstiloCelula e;
  const Dataset& ds = nClientDataSet;
  if (linha >= 0 && linha < ds.recordCount() && ds.valueAt(linha, ds["Selecionar"].index()).toInt() == 1)
    e.texto = 0x008000;
  return e;
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPBuscarDadosCadastraisExtrato",
    .kind = "DP",
    .create = fabrica<TnKuxDPBuscarDadosCadastraisExtrato>,
    .menus = {{.caption = "Buscar Dados Cadastrais no Extrato Bancário",
               .index = 3,
               .separador = true,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::nKux}},
              {.caption = "Buscar Dados Cadastrais no Extrato Bancário",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    .dono = "TnKuxDMKUXCBEXTRATO",
}};
