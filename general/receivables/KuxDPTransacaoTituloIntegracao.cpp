#include "KuxDPTransacaoTituloIntegracao.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace platform;

namespace {

// The office of the module's current selection (the desk's), else the session's.
int escritorioDaSelecao() {
  const int s = TnSelecao::GetInstance().PegarValor(QStringLiteral("CODIGOESCRIT")).toInt();
  return s > 0 ? s : gCodigoEscrit();
}

FieldDef dinheiro(const char* nome, const char* rotulo, bool visivel = true) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = rotulo, .visible = visivel};
}

Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }

QString situacao(const QVariant& v) {
  return v.isNull() ? QString() : kux::TKuxListDescricao::PegarSituacaoDoc(v.toInt());
}

// One kind of sale write-off: its link table and the query's differences.
struct TipoVenda {
  const char* tipo;
  const char* link;
  const char* caption;
  const char* pessoa;
  const char* sql;
  bool acrescimo;
};

const TipoVenda kTiposVenda[] = {
    {"Parcela", "KUXACERTOCXVCRPARC", "Transação - Recebimento de parcelas", "Cliente",
     "select AC.CODIGOVENDA, VP.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOPARCELA, AC.CODIGOBAIXA, VC.SITUACAO SITUACAODOC,"
     " VB.DATABAIXA, VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO, VB.VALORACRESCIMOCONTRATUAL"
     " from KUXACERTOCXVCRPARC AC join VENDAPARCELARECEBERBAIXA VB on VB.CODIGOESCRIT = AC.CODIGOESCRIT and"
     " VB.CODIGOVENDA = AC.CODIGOVENDA and VB.CODIGOPARCELA = AC.CODIGOPARCELA and VB.CODIGOBAIXA = AC.CODIGOBAIXA"
     " join VENDAPARCELARECEBER VC on VC.CODIGOESCRIT = AC.CODIGOESCRIT and VC.CODIGOVENDA = AC.CODIGOVENDA and"
     " VC.CODIGOPARCELA = AC.CODIGOPARCELA join VENDAPARCELARECEBERCAB VP on VP.CODIGOESCRIT = AC.CODIGOESCRIT and"
     " VP.CODIGOVENDA = AC.CODIGOVENDA join PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = VP.CODIGOPESSOAFIN"
     " where AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ?",
     true},
    {"Repasse", "KUXACERTOCXVCPREP", "Transação - Repasses de parcelas", "Proprietário",
     "select AC.CODIGOVENDA, VC.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOPARCELA, AC.CODIGOBAIXA, VC.SITUACAODOC,"
     " VB.DATABAIXA, VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO, 0 VALORACRESCIMOCONTRATUAL"
     " from KUXACERTOCXVCPREP AC join VENDAPARCELAREPASSEBAIXA VB on VB.CODIGOESCRIT = AC.CODIGOESCRIT and"
     " VB.CODIGOVENDA = AC.CODIGOVENDA and VB.CODIGOPARCELA = AC.CODIGOPARCELA and VB.CODIGOPESSOAFIN ="
     " AC.CODIGOPESSOAFIN and VB.CODIGOBAIXA = AC.CODIGOBAIXA join VENDAPARCELAREPASSE VC on VC.CODIGOESCRIT ="
     " AC.CODIGOESCRIT and VC.CODIGOVENDA = AC.CODIGOVENDA and VC.CODIGOPARCELA = AC.CODIGOPARCELA and"
     " VC.CODIGOPESSOAFIN = AC.CODIGOPESSOAFIN join PESSOAFINANCEIRO PE on PE.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN"
     " where AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ?",
     false},
    {"Comissão recebida", "KUXACERTOCXVCR", "Transação - Recebimento de Comissões", "Pessoa Pagamento",
     "select AC.CODIGOVENDA, VP.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOCOMISSAOREC CODIGOPARCELA, AC.CODIGOBAIXA,"
     " VC.SITUACAODOC, VB.DATABAIXA, VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO,"
     " 0 VALORACRESCIMOCONTRATUAL from KUXACERTOCXVCR AC join VENDACOMISSAORECEBERBAIXA VB on VB.CODIGOESCRIT ="
     " AC.CODIGOESCRIT and VB.CODIGOVENDA = AC.CODIGOVENDA and VB.CODIGOCOMISSAOREC = AC.CODIGOCOMISSAOREC and"
     " VB.CODIGOBAIXA = AC.CODIGOBAIXA join VENDACOMISSAORECEBER VC on VC.CODIGOESCRIT = AC.CODIGOESCRIT and"
     " VC.CODIGOVENDA = AC.CODIGOVENDA and VC.CODIGOCOMISSAOREC = AC.CODIGOCOMISSAOREC join VENDACOMISSAORECEBERCAB"
     " VP on VP.CODIGOESCRIT = AC.CODIGOESCRIT and VP.CODIGOVENDA = AC.CODIGOVENDA join PESSOAFINANCEIRO PE on"
     " PE.CODIGOPESSOAFIN = VP.CODIGOPESSOAFIN where AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ?",
     false},
    {"Comissão paga", "KUXACERTOCXVCP", "Transação - Pagamento de Comissões", "Angariador",
     "select AC.CODIGOVENDA, VC.CODIGOPESSOAFIN, PE.NOME, AC.CODIGOCOMISSAOPAG CODIGOPARCELA, AC.CODIGOBAIXA,"
     " VC.SITUACAODOC, VB.DATABAIXA, VB.VALORBAIXA, VB.VALORJURO, VB.VALORMULTA, VB.VALORDESCONTO,"
     " 0 VALORACRESCIMOCONTRATUAL from KUXACERTOCXVCP AC join VENDACOMISSAOPAGARBAIXA VB on VB.CODIGOESCRIT ="
     " AC.CODIGOESCRIT and VB.CODIGOVENDA = AC.CODIGOVENDA and VB.CODIGOCOMISSAOPAG = AC.CODIGOCOMISSAOPAG and"
     " VB.CODIGOBAIXA = AC.CODIGOBAIXA join VENDACOMISSAOPAGAR VC on VC.CODIGOESCRIT = AC.CODIGOESCRIT and"
     " VC.CODIGOVENDA = AC.CODIGOVENDA and VC.CODIGOCOMISSAOPAG = AC.CODIGOCOMISSAOPAG join PESSOAFINANCEIRO PE on"
     " PE.CODIGOPESSOAFIN = VC.CODIGOPESSOAFIN where AC.CODIGOESCRIT = ? and AC.CODIGOACERTO = ?",
     false},
};

}  // namespace

TnKuxDPTransacaoTituloIntegracao::TnKuxDPTransacaoTituloIntegracao(QObject* parent, QString titulo)
    : TnKuxDPTitulosTransacao(parent), FTitulo(std::move(titulo)) {}

void TnKuxDPTransacaoTituloIntegracao::ConfigurarParametros(TnpqPowerParam& params) {
  TnKuxDPTitulosTransacao::ConfigurarParametros(params);
  // Headless: the transaction to show, loaded into the shared one first.
  params.AddParam({.alias = "pCodigoAcerto",
                   .caption = "Transação",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .dictionary = "CODIGOACERTO",
                   .visible = false});
}

void TnKuxDPTransacaoTituloIntegracao::Executar() {
  TnKuxDPTitulosTransacao::Executar();
  kux::TTransacao& t = kux::TTransacao::GetInstance();
  if (Param(QStringLiteral("pCodigoEscrit")).isEmpty() && escritorioDaSelecao() > 0)
    Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(escritorioDaSelecao());
  if (!Param(QStringLiteral("pCodigoAcerto")).isEmpty()) {
    const int codigo = static_cast<int>(Param(QStringLiteral("pCodigoAcerto")).GetAsInteger());
    if (codigo != t.CodigoTransacao || t.CodigoEscrit != Param(QStringLiteral("pCodigoEscrit")).GetAsInteger()) {
      t.CodigoEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
      t.CodigoTransacao = codigo;
      if (!t.CarregarTransacao())
        throw EnParam(QStringLiteral("pCodigoAcerto"), kux::TKuxMensagens::TransacaoNaoLocalizada());
    }
  }
  nClientDataSet.disableControls();
  try {
    nClientDataSet.emptyDataSet();
    // A new transaction settled nothing yet.
    if (t.CodigoTransacao > 0) Carregar(t.CodigoEscrit, t.CodigoTransacao);
  } catch (...) {
    nClientDataSet.enableControls();
    throw;
  }
  nClientDataSet.first();
  nClientDataSet.enableControls();
}

void TnKuxDPTransacaoTituloIntegracao::ConcluirSemTela() {
  Msg(TnTipoMensagem::ntMsgInformacao, FTitulo);
  QStringList cab;
  QList<int> campos;
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) {
    const Field& f = nClientDataSet.field(i);
    if (!f.def().visible) continue;
    campos << i;
    cab << (f.def().label.isEmpty() ? f.def().name : f.def().label);
  }
  Msg(TnTipoMensagem::ntMsgInformacao, cab.join(QLatin1Char(';')));
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next()) {
    QStringList l;
    for (int i : campos) {
      const Field& f = nClientDataSet.field(i);
      if (f.isNull())
        l << QString();
      else if (f.type() == FieldType::Decimal)
        l << FormatarDecimal(f.asDecimal());
      else if (f.type() == FieldType::Date)
        l << f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
      else
        l << f.asString();
    }
    Msg(TnTipoMensagem::ntMsgInformacao, l.join(QLatin1Char(';')));
  }
  if (nClientDataSet.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Nenhum título."));
}

TnKuxDPTransacaoTituloVenda::TnKuxDPTransacaoTituloVenda(QObject* parent)
    : TnKuxDPTransacaoTituloIntegracao(parent, QStringLiteral("Transação - Titulos Venda")) {
  FRotuloPessoa = QStringLiteral("Pessoa");
  DefinirCampos();
}

// The person's caption and the surcharge column follow the kinds shown.
void TnKuxDPTransacaoTituloVenda::DefinirCampos() {
  nClientDataSet.close();
  nClientDataSet.setFieldDefs({
      {.name = "Tipo", .type = FieldType::String, .size = 20, .label = "Tipo"},
      {.name = "CodigoVenda", .type = FieldType::Integer, .label = "Venda"},
      {.name = "CodigoPessoaFin", .type = FieldType::Integer, .label = FRotuloPessoa},
      {.name = "NomePessoa", .type = FieldType::String, .size = 100, .label = "Nome / Razão Social"},
      {.name = "CodigoParcela", .type = FieldType::Integer, .label = "Parcela"},
      {.name = "CodigoBaixa", .type = FieldType::Integer, .label = "Baixa"},
      {.name = "SituacaoDoc", .type = FieldType::String, .size = 20, .label = "Situação"},
      {.name = "DataPgto", .type = FieldType::Date, .label = "Pagamento"},
      dinheiro("Nominal", "Nominal"),
      dinheiro("Juros", "Juros"),
      dinheiro("Multa", "Multa"),
      dinheiro("Acrescimo", "Acréscimo", FHabilitarCampoAcrescimo),
      dinheiro("Desconto", "Desconto"),
      dinheiro("ValorTotal", "Valor Total"),
      {.name = "Ordem", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.createDataSet();
  nClientDataSet.setIndexFieldNames(QStringLiteral("Ordem;CodigoVenda;CodigoParcela;CodigoBaixa"));
}

void TnKuxDPTransacaoTituloVenda::Carregar(int escrit, int acerto) {
  // Every kind the transaction settled is listed; the first names the view.
  std::vector<int> presentes;
  for (int i = 0; i < static_cast<int>(std::size(kTiposVenda)); ++i)
    if (nDMSQLDataSet().PegarTemRegistro(QLatin1String(kTiposVenda[i].link), QStringLiteral("CODIGOESCRIT"),
                                         QStringLiteral("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, acerto}))
      presentes.push_back(i);
  if (presentes.empty()) return;
  const TipoVenda& primeiro = kTiposVenda[presentes.front()];
  FTitulo = QString::fromUtf8(primeiro.caption);
  FRotuloPessoa = QString::fromUtf8(primeiro.pessoa);
  FHabilitarCampoAcrescimo = false;
  for (int i : presentes) FHabilitarCampoAcrescimo = FHabilitarCampoAcrescimo || kTiposVenda[i].acrescimo;
  DefinirCampos();
  for (int i : presentes) {
    const TipoVenda& k = kTiposVenda[i];
    QSqlQuery q = nDMConexao().ExecuteQuery(QLatin1String(k.sql), {escrit, acerto});
    while (q.next()) {
      nClientDataSet.append();
      nClientDataSet["Tipo"].setValue(QString::fromUtf8(k.tipo));
      nClientDataSet["Ordem"].setValue(i);
      nClientDataSet["CodigoVenda"].setValue(q.value(0));
      nClientDataSet["CodigoPessoaFin"].setValue(q.value(1));
      nClientDataSet["NomePessoa"].setValue(q.value(2));
      nClientDataSet["CodigoParcela"].setValue(q.value(3));
      nClientDataSet["CodigoBaixa"].setValue(q.value(4));
      nClientDataSet["SituacaoDoc"].setValue(situacao(q.value(5)));
      nClientDataSet["DataPgto"].setValue(q.value(6));
      const Decimal nominal = dec(q.value(7)), juros = dec(q.value(8)), multa = dec(q.value(9)),
                    desconto = dec(q.value(10)), acrescimo = dec(q.value(11));
      nClientDataSet["Nominal"].setValue(nominal.toVariant());
      nClientDataSet["Juros"].setValue(juros.toVariant());
      nClientDataSet["Multa"].setValue(multa.toVariant());
      nClientDataSet["Acrescimo"].setValue(acrescimo.toVariant());
      nClientDataSet["Desconto"].setValue(desconto.toVariant());
      nClientDataSet["ValorTotal"].setValue((nominal + juros + multa + acrescimo - desconto).toVariant());
      nClientDataSet.post();
    }
  }
}

TnKuxDPTransacaoTituloLocacao::TnKuxDPTransacaoTituloLocacao(QObject* parent)
    : TnKuxDPTransacaoTituloIntegracao(parent, QStringLiteral("Transação - TItulos Locação")) {
  nClientDataSet.setFieldDefs({
      {.name = "CODIGOTITULO", .type = FieldType::Integer, .label = "Título"},
      {.name = "CODIGOTITULOBAIXA", .type = FieldType::Integer, .label = "Baixa"},
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Cliente"},
      {.name = "NOME", .type = FieldType::String, .size = 100, .label = "Nome"},
      {.name = "DTPAGAMENTO", .type = FieldType::Date, .label = "Pagamento"},
      dinheiro("VLRNOMINAL", "Nominal"),
      dinheiro("VLRBONIFICADO", "Bonificado"),
      dinheiro("VLRDESCONTO", "Desconto"),
      dinheiro("VLRMULTA", "Multa"),
      dinheiro("VLRJUROS", "Juros"),
      dinheiro("VLRTARIFAS", "Tarifas"),
      dinheiro("VLRPAGO", "Valor Pago"),
  });
  nClientDataSet.createDataSet();
  nClientDataSet.setIndexFieldNames(QStringLiteral("CODIGOTITULO;CODIGOTITULOBAIXA"));
  FRotuloPessoa = QStringLiteral("Cliente");
}

void TnKuxDPTransacaoTituloLocacao::Carregar(int escrit, int acerto) {
  // Each write-off once, however many cash lines link it.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select distinct TIB.CODIGOTITULO, TIB.CODIGOTITULOBAIXA, PES.CODIGOPESSOAFIN, PES.NOME,"
                     " TIB.DTPAGAMENTO, TIB.VLRNOMINAL, TIB.VLRBONIFICADO, TIB.VLRDESCONTO, TIB.VLRMULTA, TIB.VLRJUROS,"
                     " TIB.VLRTARIFAS, TIB.VLRPAGO from TITULOSBAIXA TIB inner join TITULOS TIT on TIT.CODIGOESCRIT ="
                     " TIB.CODIGOESCRIT and TIT.CODIGOTITULO = TIB.CODIGOTITULO inner join PESSOAFINANCEIRO PES on"
                     " PES.CODIGOPESSOAFIN = TIT.CODIGOPESSOAFIN inner join KUXACERTOCXTT ACT on ACT.CODIGOESCRIT ="
                     " TIB.CODIGOESCRIT and ACT.CODIGOTITULO = TIB.CODIGOTITULO and ACT.CODIGOTITULOBAIXA ="
                     " TIB.CODIGOTITULOBAIXA where ACT.CODIGOESCRIT = ? and ACT.CODIGOACERTO = ?"
                     " order by TIB.CODIGOTITULO, TIB.CODIGOTITULOBAIXA"),
      {escrit, acerto});
  const QStringList nomes{"CODIGOTITULO", "CODIGOTITULOBAIXA", "CODIGOPESSOAFIN", "NOME",
                          "DTPAGAMENTO",  "VLRNOMINAL",        "VLRBONIFICADO",   "VLRDESCONTO",
                          "VLRMULTA",     "VLRJUROS",          "VLRTARIFAS",      "VLRPAGO"};
  while (q.next()) {
    nClientDataSet.append();
    for (int i = 0; i < nomes.size(); ++i) nClientDataSet[nomes.at(i)].setValue(q.value(i));
    nClientDataSet.post();
  }
}

TnKuxDPTransacaoTituloIncorporacao::TnKuxDPTransacaoTituloIncorporacao(QObject* parent)
    : TnKuxDPTransacaoTituloIntegracao(parent, QStringLiteral("Transação - Titulos Incorporação")) {
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
      {.name = "CodigoNotaEnt", .type = FieldType::Integer, .label = "Chave Nota"},
      {.name = "CodigoPessoaFin", .type = FieldType::Integer, .label = "Fornecedor"},
      {.name = "NomePessoa", .type = FieldType::String, .size = 100, .label = "Nome / Razão Social"},
      {.name = "CodigoNotaEntParcela", .type = FieldType::Integer, .label = "Parcela"},
      {.name = "CodigoNotaEntParcelaBaixa", .type = FieldType::Integer, .label = "Baixa"},
      {.name = "SituacaoPagtoParc", .type = FieldType::String, .size = 20, .label = "Situação"},
      {.name = "DataPgto", .type = FieldType::Date, .label = "Pagamento"},
      dinheiro("Nominal", "Nominal"),
      dinheiro("Juros", "Juros"),
      dinheiro("Multa", "Multa"),
      dinheiro("Desconto", "Desconto"),
      dinheiro("ValorTotal", "Valor Total"),
  });
  nClientDataSet.createDataSet();
  FRotuloPessoa = QStringLiteral("Fornecedor");
}

void TnKuxDPTransacaoTituloIncorporacao::Carregar(int escrit, int acerto) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select AE.CODIGOESCRIT, AE.CODIGONOTAENT, AE.CODIGONOTAENTPARCELA, AE.CODIGONOTAENTPARCELABAIXA,"
                     " NE.CODIGOPESSOAFIN, PF.NOME, NP.SITUACAOPGTOPARC, NB.DATABAIXA, NB.VALORBAIXA, NB.VALORJUROS,"
                     " NB.VALORMULTA, NB.VALORDESCONTO from KUXACERTOCXNE AE join NOTAENTRADA NE on NE.CODIGOESCRIT ="
                     " AE.CODIGOESCRIT and NE.CODIGONOTAENT = AE.CODIGONOTAENT join PESSOAFINANCEIRO PF on"
                     " PF.CODIGOPESSOAFIN = NE.CODIGOPESSOAFIN join NOTAENTRADAPARCELA NP on NP.CODIGOESCRIT ="
                     " AE.CODIGOESCRIT and NP.CODIGONOTAENT = AE.CODIGONOTAENT and NP.CODIGONOTAENTPARCELA ="
                     " AE.CODIGONOTAENTPARCELA join NOTAENTRADAPARCELABAIXA NB on NB.CODIGOESCRIT = AE.CODIGOESCRIT"
                     " and NB.CODIGONOTAENT = AE.CODIGONOTAENT and NB.CODIGONOTAENTPARCELA = AE.CODIGONOTAENTPARCELA"
                     " and NB.CODIGONOTAENTPARCELABAIXA = AE.CODIGONOTAENTPARCELABAIXA where AE.CODIGOESCRIT = ? and"
                     " AE.CODIGOACERTO = ?"),
      {escrit, acerto});
  while (q.next()) {
    nClientDataSet.append();
    nClientDataSet["CodigoEscrit"].setValue(q.value(0));
    nClientDataSet["CodigoNotaEnt"].setValue(q.value(1));
    nClientDataSet["CodigoNotaEntParcela"].setValue(q.value(2));
    nClientDataSet["CodigoNotaEntParcelaBaixa"].setValue(q.value(3));
    nClientDataSet["CodigoPessoaFin"].setValue(q.value(4));
    nClientDataSet["NomePessoa"].setValue(q.value(5));
    nClientDataSet["SituacaoPagtoParc"].setValue(situacao(q.value(6)));
    nClientDataSet["DataPgto"].setValue(q.value(7));
    const Decimal nominal = dec(q.value(8)), juros = dec(q.value(9)), multa = dec(q.value(10)),
                  desconto = dec(q.value(11));
    nClientDataSet["Nominal"].setValue(nominal.toVariant());
    nClientDataSet["Juros"].setValue(juros.toVariant());
    nClientDataSet["Multa"].setValue(multa.toVariant());
    nClientDataSet["Desconto"].setValue(desconto.toVariant());
    nClientDataSet["ValorTotal"].setValue((nominal + juros + multa - desconto).toVariant());
    nClientDataSet.post();
  }
}

// Opened by the transaction page's integration-titles button; what they show
// is booked on the chart's accounts, so they take the chart's right.
static const ClassRegistrar registroLocacao(ClasseOculta("TnKuxDPTransacaoTituloLocacao", "DP",
                                                         fabrica<TnKuxDPTransacaoTituloLocacao>,
                                                         {.caption = "Transação - Títulos Locação",
                                                          .index = 3,
                                                          .imageIndex = 52,
                                                          .verificaSelecao = "CodigoEscrit",
                                                          .modules = {Modulo::nKux}},
                                                         QStringLiteral("TnKuxDMKUXCONTA")));
static const ClassRegistrar registroVenda(
    ClasseOculta("TnKuxDPTransacaoTituloVenda", "DP", fabrica<TnKuxDPTransacaoTituloVenda>,
                 {.caption = "Transação - Titulos Venda", .index = 3, .imageIndex = 52, .modules = {Modulo::nKux}},
                 QStringLiteral("TnKuxDMKUXCONTA")));
static const ClassRegistrar registroIncorporacao(ClasseOculta("TnKuxDPTransacaoTituloIncorporacao", "DP",
                                                              fabrica<TnKuxDPTransacaoTituloIncorporacao>,
                                                              {.caption = "Transação - Titulos Incorporação",
                                                               .index = 3,
                                                               .imageIndex = 52,
                                                               .verificaSelecao = "CodigoEscrit",
                                                               .modules = {Modulo::nKux}},
                                                              QStringLiteral("TnKuxDMKUXCONTA")));
