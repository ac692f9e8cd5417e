#include "ZuliDMServicoFixo.h"
#include "ZuliColunas.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/formvisual.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include <QRegularExpression>
#include <QSqlQuery>

using namespace platform;

namespace {

const QString TodosMeses = QStringLiteral("1;2;3;4;5;6;7;8;9;10;11;12");

// The months check list keeps the chosen numbers joined by ";".
bool mesesValidos(const QString& texto) {
  for (const QString& m : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = m.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 12) return false;
  }
  return true;
}

}  // namespace

const RegisterDef& TZuliDMServicoFixo::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOFIXO",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;COMPETINICIALVALID",
      .campos =
          {
              zuli::coluna::Escritorio(FieldType::Integer, true),
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoContrato", .keyFields = "CODIGOESCRIT;CODIGOCLIENTE",
                               .opensRegister = true, .showDescription = true},
               .maxLength = 9},
              zuli::coluna::ServicoEscrit(false),
              {.name = "COMPETINICIALVALID", .type = FieldType::Date, .label = "Data Início Contrato",
               .hint = "Data inicial do contrato do cliente", .dictionary = "DICDATA", .required = true},
              {.name = "COMPETFINALVALID", .type = FieldType::Date, .label = "Data Término Contrato",
               .hint = "Data de término do contrato do cliente", .dictionary = "DICDATA"},
              {.name = "COMPETULTIMOREAJUSTE", .type = FieldType::Date, .label = "Data Último Reajuste",
               .hint = "Data do último reajuste", .dictionary = "DICDATA"},
              {.name = "COMPETANTERIORULTIMOREAJUSTE", .type = FieldType::Date, .label = "Data Anterior Último Reajuste",
               .hint = "Data Anterior ao Último Reajuste", .dictionary = "DICDATA", .enabled = false},
              {.name = "CODIGOMOEDA", .type = FieldType::SmallInt, .label = "Moeda", .hint = "Código Moeda",
               .link = LinkDef{.lookupClass = "THiroDMMoeda", .keyFields = "CODIGOMOEDA", .showDescription = true}},
              {.name = "VALORSERVICOFIXO", .type = FieldType::Decimal, .precision = 18, .scale = 6,
               .label = "Valor/Quantidade", .hint = "Valor do serviço fixo", .required = true,
               .displayFormat = "##,###,##0.00"},
              {.name = "VALORANTERIORSERVICO", .type = FieldType::Decimal, .precision = 18, .scale = 6,
               .label = "Valor Anterior Reajuste", .hint = "Valor do serviço antes do último reajuste",
               .required = true, .defaultValue = QStringLiteral("0"), .enabled = false,
               .displayFormat = "##,###,##0.00"},
              {.name = "TEMPOREAJUSTE", .type = FieldType::SmallInt, .label = "Período Reajuste (meses)",
               .hint = "Quantidade, em meses, em que é efetuado o reajuste do serviço", .required = true,
               .maxLength = 2},
              {.name = "PERIODOSERVICOFIXO", .type = FieldType::String, .size = 27, .label = "Periodicidade",
               .hint = "Meses em que o serviço é faturado (1 a 12, separados por ;)", .displayFormat = "Meses"},
              {.name = "COMPLDESCR", .type = FieldType::String, .size = 50, .label = "Complemento descrição serviço",
               .hint = "Inserir informações complementares na descrição do serviço"},
              {.name = "OBSERVACAOSERVICOFIXO", .type = FieldType::String, .size = 200, .label = "Observação",
               .hint = "Insira as observações do contrato do cliente. Estas observações não são exibidas na nota "
                       "fiscal."},
              {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .dictionary = "CODIGOUSUARIO", .required = true,
               .enabled = false, .visible = false, .notImported = true},
              {.name = "DATAHORALCTO", .type = FieldType::DateTime, .label = "Lançamento", .required = true,
               .enabled = false, .visible = false, .notImported = true},
              {.name = "PODEDUPLICARSN", .type = FieldType::FixedString, .size = 1,
               .label = "Faturamento Duplicado p/ Período", .dictionary = "DICSIMNAO", .required = true,
               .defaultValue = QStringLiteral("1")},
              {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .dictionary = "ORIGEMDADO", .required = true,
               .enabled = false, .pickList = "Automático=1;Digitado=2;Importado=3;Duplicado=4;CRM=6",
               .notImported = true},  // the register says where the row came from
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT, T_T.COMPETINICIALVALID",
      .cadCons = "TZuliDCServicoFixo",
      .relatorios = {"ZuliRRServicoFixoReajustado", "ZuliRRServicoFixoReajustar", "ZuliRRServicoFixoRelacao"},
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoFixo::Definicao() const { return Tabela(); }

void TZuliDMServicoFixo::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  if (form) SetPodeConfigurarVisual(true);
  CriarToolButton(form, QStringLiteral("actDicionarios"), QStringLiteral("Dicionários"), -1,
                  [this] { nClientDataSetCOMPLDESCRDefIntButtonClick(); });
  if (PodeConfigurarVisual() && !Importacao() && nClientDataSet.active())
    FormatarNomeDataCadastro(nClientDataSet["CODIGOUSUARIO"], nClientDataSet["DATAHORALCTO"], form);
}

void TZuliDMServicoFixo::ConfigurarFormatoValores() {
  const Field& moeda = nClientDataSet["CODIGOMOEDA"];
  const bool indexado = !moeda.isNull() && moeda.asInteger() != 0;
  const QString formato = indexado ? QStringLiteral("##,###,##0.000000") : QStringLiteral("##,###,##0.00");
  Tela(nClientDataSet["VALORSERVICOFIXO"]).setDisplayFormat(formato);
  Tela(nClientDataSet["VALORANTERIORSERVICO"]).setDisplayFormat(formato);
}

void TZuliDMServicoFixo::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name().toUpper() : QString();
  EdEnabledField(nClientDataSet["VALORANTERIORSERVICO"], false);
  EdEnabledField(nClientDataSet["COMPETANTERIORULTIMOREAJUSTE"], false);
  if (!campo || nome == QLatin1String("CODIGOMOEDA")) ConfigurarFormatoValores();
  const auto estado = nClientDataSet.state();
  const bool editando = estado == DataSetState::Edit || estado == DataSetState::Insert;
  if (editando && nome == QLatin1String("CODIGOSERVICOESCRIT") && !campo->isNull()) {
    const QVariant compl_ =
        nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("COMPLDESCRSERVICOESCRIT"),
                                        QStringLiteral("CODIGOSERVICOESCRIT = ?"), {campo->value()});
    if (!compl_.isNull()) nClientDataSet["COMPLDESCR"].setValue(compl_);
  }
  if (estado == DataSetState::Insert && nome == QLatin1String("COMPETINICIALVALID"))
    nClientDataSet["COMPETULTIMOREAJUSTE"].setValue(campo->value());
  if (PodeConfigurarVisual() && !Importacao())
    FormatarNomeDataCadastro(nClientDataSet["CODIGOUSUARIO"], nClientDataSet["DATAHORALCTO"]);
}

void TZuliDMServicoFixo::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  Field& meses = nClientDataSet["PERIODOSERVICOFIXO"];
  if (GetFormInsercao() && meses.asString().trimmed().isEmpty()) meses.setValue(TodosMeses);
  nClientDataSet["ORIGEMDADO"].setValue(Importacao() ? 3 : 2);
}

void TZuliDMServicoFixo::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  Dataset& ds = nClientDataSet;
  const Field& inicio = ds["COMPETINICIALVALID"];
  const Field& fim = ds["COMPETFINALVALID"];
  if (!fim.isNull() && inicio.asDate() > fim.asDate()) throw EnField(fim.name(), Vdconsts::text("ZuliSServicoFixo"));
  if (!mesesValidos(ds["PERIODOSERVICOFIXO"].asString()))
    throw EnField(QStringLiteral("PERIODOSERVICOFIXO"),
                  QStringLiteral("Periodicidade inválida: informe os meses de 1 a 12 separados por ponto e vírgula."));
  const QVariantList chave{ds["CODIGOESCRIT"].value(), ds["CODIGOCLIENTE"].value()};
  if (ds.state() == DataSetState::Insert) {
    // A new period starts after the end of every closed period of the service.
    const QVariant ultimo = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("SERVICOFIXO"), QStringLiteral("max(COMPETFINALVALID)"),
        QStringLiteral(" CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"),
        chave + QVariantList{ds["CODIGOSERVICOESCRIT"].value()});
    if (!ultimo.isNull() && inicio.asDate() < ultimo.toDate().addDays(1))
      throw EnField(inicio.name(),
                    QStringLiteral("Data Inicial Inválida! Já possui registro com essa data no período."));
  }
  // Two periods of one service of one client never cover the same day, but
  // an open-ended period gives way to one that starts after it: the billing
  // run bills the period started last.
  if (!inicio.isNull()) {
    QString cond = QStringLiteral(
        "CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and COMPETINICIALVALID <> ?"
        " and (COMPETFINALVALID is null or COMPETFINALVALID >= ?)");
    QVariantList binds = chave + QVariantList{ds["CODIGOSERVICOESCRIT"].value(), inicio.asDate(), inicio.asDate()};
    if (fim.isNull()) {
      cond += QStringLiteral(" and COMPETINICIALVALID < ? and COMPETFINALVALID is not null");
      binds << inicio.asDate();
    } else {
      cond +=
          QStringLiteral(" and COMPETINICIALVALID <= ? and not (COMPETINICIALVALID < ? and COMPETFINALVALID is null)");
      binds << fim.asDate() << inicio.asDate();
    }
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select first 1 COMPETINICIALVALID, COMPETFINALVALID from SERVICOFIXO where %1"
                       " order by COMPETINICIALVALID")
            .arg(cond),
        binds);
    if (q.next()) {
      const auto br = [](const QVariant& d) { return d.toDate().toString(QStringLiteral("dd/MM/yyyy")); };
      const QString outro = q.value(1).isNull()
                                ? QStringLiteral("iniciado em %1, sem data de término").arg(br(q.value(0)))
                                : QStringLiteral("de %1 a %2").arg(br(q.value(0)), br(q.value(1)));
      throw EnField(ds.state() == DataSetState::Insert ? inicio.name() : fim.name(),
                    QStringLiteral("Data Início/Término Contrato: o período se sobrepõe ao período %1 do mesmo "
                                   "serviço e cliente.")
                        .arg(outro));
    }
  }
  if (Importacao()) return;
  const QVariant baixa =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOCONTRATO"), QStringLiteral("DATABAIXACLIENTE"),
                                      QStringLiteral("CODIGOESCRIT = ? AND CODIGOCLIENTE = ?"), chave);
  if (!baixa.isNull() && Ndialogs::nMessageDlg(Vdconsts::text("ZuliSClienteBaixado"), DlgKind::Warning,
                                               {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    throw EAbort();
}

void TZuliDMServicoFixo::nClientDataSetCOMPLDESCRDefIntButtonClick() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  QString escolha;
  const QStringList itens{QStringLiteral("Data emissão [DICDATAEMISSAO]"), QStringLiteral("Data base [DICDATABASE]")};
  if (!Ndialogs::nInputQueryListBox(QStringLiteral("Dicionários"), itens, escolha)) return;
  const int inicio = escolha.indexOf(QLatin1Char('['));
  if (inicio < 0) return;
  const auto estado = nClientDataSet.state();
  if (estado != DataSetState::Edit && estado != DataSetState::Insert) nClientDataSet.edit();
  Field& compl_ = nClientDataSet["COMPLDESCR"];
  compl_.setValue(compl_.text() + escolha.mid(inicio));
}

static const ClassRegistrar registro({
    .name = "TZuliDMServicoFixo",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoFixo>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento03,
               .caption = "Serviços Fixos",
               .index = 10,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});
