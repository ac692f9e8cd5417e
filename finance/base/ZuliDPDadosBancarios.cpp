#include "ZuliDPDadosBancarios.h"
#include "ZuliPkPbMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {

const QString SqlContasBancarias = QStringLiteral(
    "SELECT DISTINCT CC.CODIGOBANCO, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA FROM CAIXACONTA CC "
    "where CC.CODIGOBANCO>0 or   CC.NUMEROAGENCIA>0 or   CC.NUMEROCONTA>0");

QVariant nomeBanco(const QVariant& banco) {
  if (banco.isNull()) return {};
  return nDMSQLDataSet().PegarValorCampo(QStringLiteral("BANCO"), QStringLiteral("NOMEBANCO"),
                                         QStringLiteral("CODIGOBANCO = ?"), {banco});
}

QVariant nomeAgencia(const QVariant& banco, const QVariant& agencia) {
  if (banco.isNull() || agencia.isNull()) return {};
  return nDMSQLDataSet().PegarValorCampo(QStringLiteral("AGENCIA"), QStringLiteral("NOMEAGENCIA"),
                                         QStringLiteral("CODIGOBANCO = ? and NUMEROAGENCIA = ?"), {banco, agencia});
}

// The names beside the codes follow the codes.
void ligarNomes(Dataset& ds) {
  auto atualizar = [&ds](Field&) {
    ds["NomeBanco"].setValue(nomeBanco(ds["CodigoBanco"].value()));
    ds["NomeAgencia"].setValue(nomeAgencia(ds["CodigoBanco"].value(), ds["NumeroAgencia"].value()));
  };
  ds["CodigoBanco"].onChange.connect(atualizar);
  ds["NumeroAgencia"].onChange.connect(atualizar);
}

void negarExclusao(Dataset& ds) {
  ds.events.BeforeInsert.connect([](Dataset& d) {
    if (!d.controlsDisabled()) throw EAbort();
  });
  ds.events.BeforeDelete.connect([](Dataset&) { throw EAbort(); });
}

}  // namespace

// ---- office per bank account ----

TnDPDadosBancariosPessoaContaBanc::TnDPDadosBancariosPessoaContaBanc(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;  // only reads
  nClientDataSet.setFieldDefs({
      {.name = "CodigoBanco", .type = FieldType::Integer, .label = "Banco", .readOnly = true},
      {.name = "NomeBanco", .type = FieldType::String, .size = 100, .label = "Nome Banco", .readOnly = true},
      {.name = "NumeroAgencia", .type = FieldType::Integer, .label = "Agência", .readOnly = true},
      {.name = "NomeAgencia", .type = FieldType::String, .size = 100, .label = "Nome Agência", .readOnly = true},
      {.name = "NumeroConta", .type = FieldType::LargeInt, .label = "Conta", .readOnly = true},
      {.name = "DigitoConta", .type = FieldType::String, .size = 2, .label = "DV", .readOnly = true},
      {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório"},
      {.name = "Nome", .type = FieldType::String, .size = 100, .label = "Nome", .readOnly = true},
  });
  nClientDataSet.createDataSet();
  nContaEscrit.setFieldDefs({
      {.name = "CodigoBanco", .type = FieldType::Integer},
      {.name = "NumeroAgencia", .type = FieldType::Integer},
      {.name = "NumeroConta", .type = FieldType::String, .size = 20},
      {.name = "DigitoConta", .type = FieldType::String, .size = 2},
      {.name = "CodigoEscrit", .type = FieldType::Integer},
  });
  nContaEscrit.createDataSet();
  nContaEscrit.setIndexFieldNames(QStringLiteral("CodigoBanco;NumeroAgencia;NumeroConta;DigitoConta"));
  ligarNomes(nClientDataSet);
  negarExclusao(nClientDataSet);
  Dataset& ds = nClientDataSet;
  ds["CODIGOESCRIT"].onValidate.connect([](Field& f) {
    if (f.isNull()) return;
    if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOESCRIT = ?"), {f.value()}))
      throw Error(f.asString() + QStringLiteral(" não é um código de escritório válido"));
  });
  ds["CODIGOESCRIT"].onChange.connect([&ds](Field& f) {
    ds["Nome"].setValue(
        f.isNull() ? QVariant()
                   : nDMSQLDataSet().PegarValorCampo(
                         QStringLiteral("ESCRITORIO E left join EMPRESA EM on EM.CODIGOEMPRESA = E.CODIGOEMPRESA"),
                         QStringLiteral("coalesce(EM.NOMEEMPRESA, E.NOMEESCRIT)"), QStringLiteral("E.CODIGOESCRIT = ?"),
                         {f.value()}));
  });
  ColunasGrade = {
      {.name = "CodigoBanco", .type = FieldType::Integer, .label = "Banco", .readOnly = true},
      {.name = "NomeBanco", .type = FieldType::String, .label = "Nome Banco", .readOnly = true},
      {.name = "NumeroAgencia", .type = FieldType::Integer, .label = "Agência", .readOnly = true},
      {.name = "NomeAgencia", .type = FieldType::String, .label = "Nome Agência", .readOnly = true},
      {.name = "NumeroConta", .type = FieldType::LargeInt, .label = "Conta", .readOnly = true},
      {.name = "DigitoConta", .type = FieldType::String, .label = "DV", .readOnly = true},
      {.name = "CODIGOESCRIT",
       .type = FieldType::SmallInt,
       .label = "Escritório",
       .link = LinkDef{.lookupClass = "TDabuDCEmpresa", .keyFields = "CODIGOESCRIT", .resultField = "CODIGOESCRIT"}},
      {.name = "Nome", .type = FieldType::String, .label = "Nome", .readOnly = true},
  };
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return false;
    return ds.valueAt(linha, ds["CODIGOESCRIT"].index()).toInt() > 0;
  };
}

void TnDPDadosBancariosPessoaContaBanc::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  FGravouCDS = false;
  SetDBGridReadOnly(false);
  SetPesquisa(false);
  SetDBGridConfirmaExclusao(false);
  SetPaginaGrade(CriarTab(QStringLiteral("Associar Escritório")));
}

void TnDPDadosBancariosPessoaContaBanc::Executar() {
  TnDMPowerParamTab::Executar();
  Dataset& ds = nClientDataSet;
  ds.emptyDataSet();
  auto contas = nDMConexao().ExecuteQueryView(SqlContasBancarias);
  for (contas->first(); !contas->eof(); contas->next()) {
    ds.disableControls();
    ds.append();
    ds.enableControls();
    ds["CodigoBanco"].setValue(contas->field(0).value());
    ds["NumeroAgencia"].setValue(contas->field(1).value());
    ds["NumeroConta"].setValue(contas->field(2).value());
    ds["DigitoConta"].setValue(contas->field(3).value().toString().trimmed());
    ds.post();
  }
  ds.mergeChangeLog();
  ds.first();
  SetActivePageIndexExecute(PaginaGrade());
}

void TnDPDadosBancariosPessoaContaBanc::GravaDadosCDS() {
  Dataset& ds = nClientDataSet;
  if (ds.state() != DataSetState::Browse && ds.state() != DataSetState::Inactive) ds.post();
  nContaEscrit.emptyDataSet();
  for (ds.first(); !ds.eof(); ds.next()) {
    if (ds["CODIGOESCRIT"].asInteger() < 1) {
      const QString texto = QStringLiteral(
                                "Faltou informar os dados do escritorio para:\r\nBanco = %1\r\nAgência = %2\r\n"
                                "Conta/DV = %3-%4\r\n")
                                .arg(ds["CodigoBanco"].asString(), ds["NumeroAgencia"].asString(),
                                     ds["NumeroConta"].asString(), ds["DigitoConta"].asString());
      nContaEscrit.emptyDataSet();
      throw Error(texto);
    }
    nContaEscrit.append();
    nContaEscrit["CodigoBanco"].setValue(ds["CodigoBanco"].value());
    nContaEscrit["NumeroAgencia"].setValue(ds["NumeroAgencia"].value());
    nContaEscrit["NumeroConta"].setValue(
        ds["NumeroConta"].isNull() ? QVariant() : QVariant(QString::number(ds["NumeroConta"].asInteger())));
    nContaEscrit["DigitoConta"].setValue(ds["DigitoConta"].value());
    nContaEscrit["CodigoEscrit"].setValue(ds["CODIGOESCRIT"].value());
    nContaEscrit.post();
  }
  ds.first();
  FGravouCDS = true;
}

bool TnDPDadosBancariosPessoaContaBanc::DoPaint() {
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CAIXACONTA CC"), QStringLiteral("*"),
                                        QStringLiteral("CC.CODIGOBANCO>0 or CC.NUMEROAGENCIA>0 or CC.NUMEROCONTA>0")))
    return true;
  auto escritorios = nDMConexao().ExecuteQueryView(QStringLiteral("select codigoescrit from escritorio"));
  QVariantList codigos;
  for (escritorios->first(); !escritorios->eof() && codigos.size() < 2; escritorios->next())
    codigos << escritorios->field(0).value();
  if (codigos.size() != 1) return false;
  Dataset& ds = nClientDataSet;
  for (ds.first(); !ds.eof(); ds.next()) {
    ds.edit();
    ds["CODIGOESCRIT"].setValue(codigos.first());
    ds.post();
  }
  GravaDadosCDS();
  return true;
}

// ---- bank data of cash accounts ----

TnDPDadosBancariosCaixaConta::TnDPDadosBancariosCaixaConta(QObject* parent) : TnDMPowerParamTab(parent) {
  FNaoCriarTrans = true;  // the save has a transaction of its own
  nClientDataSet.setFieldDefs({
      {.name = "CodigoCaixaConta",
       .type = FieldType::Integer,
       .label = "Conta Caixa",
       .required = true,
       .readOnly = true},
      {.name = "DescrCaixaConta", .type = FieldType::String, .size = 50, .label = "Descrição", .readOnly = true},
      {.name = "CodigoBanco", .type = FieldType::Integer, .label = "Banco"},
      {.name = "NomeBanco", .type = FieldType::String, .size = 100, .label = "Nome Banco", .readOnly = true},
      {.name = "NumeroAgencia", .type = FieldType::Integer, .label = "Agência"},
      {.name = "NomeAgencia", .type = FieldType::String, .size = 100, .label = "Nome Agência", .readOnly = true},
      {.name = "NumeroConta", .type = FieldType::LargeInt, .label = "Conta"},
      {.name = "DigitoConta", .type = FieldType::String, .size = 2, .label = "DV"},
      {.name = "Atualizar", .type = FieldType::SmallInt, .visible = false},
  });
  nClientDataSet.createDataSet();
  ligarNomes(nClientDataSet);
  negarExclusao(nClientDataSet);
  for (const char* campo : {"CodigoBanco", "NumeroAgencia", "NumeroConta", "DigitoConta"})
    nClientDataSet[QString::fromLatin1(campo)].onChange.connect([this](Field&) { MarcarAtualizar(); });
  nClientDataSet["CodigoCaixaConta"].onChange.connect([this](Field& f) {
    nClientDataSet["DescrCaixaConta"].setValue(
        f.isNull() ? QVariant()
                   : nDMSQLDataSet().PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("DESCRCAIXACONTA"),
                                                     QStringLiteral("CODIGOCAIXACONTA = ?"), {f.value()}));
  });
  const auto link = [](const char* consulta, const char* chave) {
    return LinkDef{.lookupClass = consulta, .keyFields = chave, .resultField = chave};
  };
  ColunasGrade = {
      {.name = "CodigoCaixaConta", .type = FieldType::Integer, .label = "Conta Caixa", .readOnly = true},
      {.name = "DescrCaixaConta", .type = FieldType::String, .label = "Descrição", .readOnly = true},
      {.name = "CodigoBanco",
       .type = FieldType::Integer,
       .label = "Banco",
       .link = link("THiroDCBanco", "CODIGOBANCO")},
      {.name = "NomeBanco", .type = FieldType::String, .label = "Nome Banco", .readOnly = true},
      {.name = "NumeroAgencia",
       .type = FieldType::Integer,
       .label = "Agência",
       .link = link("THiroDCAgencia", "NUMEROAGENCIA")},
      {.name = "NomeAgencia", .type = FieldType::String, .label = "Nome Agência", .readOnly = true},
      {.name = "NumeroConta", .type = FieldType::LargeInt, .label = "Conta"},
      {.name = "DigitoConta", .type = FieldType::String, .label = "DV"},
  };
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    if (!ds.active() || linha < 0 || linha >= ds.recordCount()) return false;
    return ds.valueAt(linha, ds["Atualizar"].index()).toInt() > 0;
  };
}

void TnDPDadosBancariosCaixaConta::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  FGravouDB = false;
  SetActionGravar(true);
  SetDBGridReadOnly(false);
  SetPesquisa(false);
  SetDBGridConfirmaExclusao(false);
  SetPaginaGrade(CriarTab(QStringLiteral("Dados Bancários da Conta Caixa")));
}

bool TnDPDadosBancariosCaixaConta::DadosCompletos(const Dataset& ds) {
  return ds["CodigoBanco"].asInteger() > 0 && !ds["NumeroAgencia"].isNull() && !ds["NumeroConta"].isNull() &&
         !ds["DigitoConta"].asString().trimmed().isEmpty();
}

// A row is done only with its whole bank data: a bank alone would be saved
// as complete with the agency or account still missing.
void TnDPDadosBancariosCaixaConta::MarcarAtualizar() {
  Dataset& ds = nClientDataSet;
  const int atualizar = DadosCompletos(ds) ? 1 : 0;
  if (ds["Atualizar"].value().toInt() != atualizar || ds["Atualizar"].isNull()) ds["Atualizar"].setValue(atualizar);
  if (atualizar && !GetTemAlteracao() && !ds.controlsDisabled()) SetTemAlteracao(true);
}

void TnDPDadosBancariosCaixaConta::Executar() {
  TnDMPowerParamTab::Executar();
  Dataset& ds = nClientDataSet;
  ds.emptyDataSet();
  auto contas = nDMConexao().ExecuteQueryView(QStringLiteral(
      "select distinct CC.CodigoCaixaConta, CC.CodigoBanco, CC.NumeroAgencia, CC.NumeroConta, CC.DigitoConta "
      "from CaixaConta CC join ChequeEmitidoBackup CE on CE.CodigoCaixaConta = CC.CodigoCaixaConta "
      "where CC.CodigoBanco is null or CC.NumeroAgencia is null or CC.NumeroConta is null"));
  ds.disableControls();
  for (contas->first(); !contas->eof(); contas->next()) {
    ds.append();
    ds["Atualizar"].setValue(0);
    ds["CodigoCaixaConta"].setValue(contas->field(0).value());
    ds["NumeroAgencia"].setValue(contas->field(2).value());
    ds["CodigoBanco"].setValue(contas->field(1).value());
    ds["NumeroConta"].setValue(contas->field(3).value());
    ds["DigitoConta"].setValue(contas->field(4).value().toString().trimmed());
    ds.post();
  }
  ds.enableControls();
  ds.mergeChangeLog();
  ds.first();
  SetTemAlteracao(false);
  SetActivePageIndexExecute(PaginaGrade());
}

void TnDPDadosBancariosCaixaConta::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  Dataset& ds = nClientDataSet;
  if (ds.state() != DataSetState::Browse && ds.state() != DataSetState::Inactive) ds.post();
  TnDMConexao& con = nDMConexao();
  con.StartTransaction(1, true, false);
  try {
    for (ds.first(); !ds.eof(); ds.next()) {
      if (ds["Atualizar"].asInteger() == 0)
        throw Error(QStringLiteral("Faltou informar os dados bancários da conta caixa ") +
                    ds["CodigoCaixaConta"].asString());
      con.ExecuteDirect(QStringLiteral("update CAIXACONTA set CODIGOBANCO = ?, NUMEROAGENCIA = ?, NUMEROCONTA = ?, "
                                       "DIGITOCONTA = ? where CODIGOCAIXACONTA = ?"),
                        {ds["CodigoBanco"].asInteger(), ds["NumeroAgencia"].asInteger(), ds["NumeroConta"].asInteger(),
                         ds["DigitoConta"].asString(), ds["CodigoCaixaConta"].asInteger()});
    }
    con.Commit(1);
  } catch (...) {
    con.RollBack(1);
    ds.first();
    throw;
  }
  ds.first();
  FGravouDB = true;
  SetTemAlteracao(false);
  if (OnFechar) OnFechar();
}

static const ClassRegistrar registroPessoa({
    .name = "TnDPDadosBancariosPessoaContaBanc",
    .kind = "DP",
    .create = fabrica<TnDPDadosBancariosPessoaContaBanc>,
    .menus = {{.category = ZuliPkPbMenu::Movimentos02,
               .caption = "Converter Novo Financeiro - Vincular Código do Escritório com Contas Bancárias",
               .index = 200,
               .separador = true,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    .dono = "TDabuDMPESSOA",
});

static const ClassRegistrar registroCaixa({
    .name = "TnDPDadosBancariosCaixaConta",
    .kind = "DP",
    .create = fabrica<TnDPDadosBancariosCaixaConta>,
    .menus = {{.category = ZuliPkPbMenu::Movimentos02,
               .caption = "Dados Bancários da Conta Caixa",
               .index = 5,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    .dono = "TZuliDMCaixaConta",
});
