#include "ZuliDMPESSOAFINCLIENTECUSTO.h"
#include "ZuliColunas.h"
#include "ZuliChavesMestre.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {
const QString SomenteNoContrato =
    QStringLiteral("Para realizar operações de alteração/exclusão acesse: Cadastros \\ Clientes / Contratos Clientes.");
const Decimal Cem = Decimal::fromString(QStringLiteral("100"));
}  // namespace

const RegisterDef& TZuliDMPESSOAFINCLIENTECUSTO::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PESSOAFINCLIENTECUSTO",
      .chave = "CODIGOCLIENTE;CODIGOSERVICOESCRIT;CODIGOCENTROCUSTO",
      .campos =
          {
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .visible = false},
              zuli::coluna::ServicoEscrit(false),
              zuli::coluna::CentroCusto(),
              {.name = "PERCENTUALCC", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "% Percentual", .dictionary = "DICVALOR", .required = true, .rangeMin = QStringLiteral("0.01"),
               .rangeMax = QStringLiteral("100"), .rangeMessage = "O percentual deve estar entre 0,01 e 100."},
          },
      .ordem = "T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT, T_T.CODIGOCENTROCUSTO",
      .cadCons = "TZuliDCPESSOAFINCLIENTECUSTO",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMPESSOAFINCLIENTECUSTO::Definicao() const { return Tabela(); }

QStringList TZuliDMPESSOAFINCLIENTECUSTO::CamposGrupo() const {
  return {QStringLiteral("CODIGOCLIENTE"), QStringLiteral("CODIGOSERVICOESCRIT")};
}

void TZuliDMPESSOAFINCLIENTECUSTO::DepoisConfigurar(QObject* form) {
  TZuliDMRateioCentroCusto::DepoisConfigurar(form);
  if (form) ConfigurarActionForm({TnActBtnForm::Excluir}, true);
}

QString TZuliDMPESSOAFINCLIENTECUSTO::CampoDaChaveMestre(const QString& chaveDoMestre) const {
  return chaveDoMestre.compare(QLatin1String("CODIGOPESSOAFIN"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("CODIGOCLIENTE")
             : chaveDoMestre;
}

void TZuliDMPESSOAFINCLIENTECUSTO::nClientDataSetNewRecord() {
  TZuliDMRateioCentroCusto::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOCLIENTE", "CODIGOPESSOAFIN"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

void TZuliDMPESSOAFINCLIENTECUSTO::nClientDataSetBeforeEdit() {
  TZuliDMRateioCentroCusto::nClientDataSetBeforeEdit();
  UpdateKind kind;
  // A row added and not yet saved may still be corrected.
  if (nClientDataSet.updateStatus(kind) && kind == UpdateKind::Insert) return;
  throw Error(SomenteNoContrato);
}

void TZuliDMPESSOAFINCLIENTECUSTO::nClientDataSetBeforeDelete() {
  UpdateKind kind;
  if (!(nClientDataSet.updateStatus(kind) && kind == UpdateKind::Insert)) throw Error(SomenteNoContrato);
  TZuliDMRateioCentroCusto::nClientDataSetBeforeDelete();
}

void TZuliDMPESSOAFINCLIENTECUSTO::nClientDataSetBeforePost() {
  FNaoCopiados.clear();
  TZuliDMRateioCentroCusto::nClientDataSetBeforePost();
}

void TZuliDMPESSOAFINCLIENTECUSTO::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TZuliDMRateioCentroCusto::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() == UpdateKind::Insert) CopiarRateioParaContratos(delta);
}

// One row per contract of the client, in every office. A contract that holds
// the cost centre for the service already, or whose shares would pass 100 %,
// keeps its split as it is and is reported.
void TZuliDMPESSOAFINCLIENTECUSTO::CopiarRateioParaContratos(const Delta& delta) {
  TnDMConexao& con = nDataSetProvider.conexao();
  const QVariant cliente = delta.PegarValorDelta(QStringLiteral("CodigoCliente"));
  const QVariant servico = delta.PegarValorDelta(QStringLiteral("CodigoServicoEscrit"));
  const QVariant centro = delta.PegarValorDelta(QStringLiteral("CodigoCentroCusto"));
  const Decimal percentual = Decimal::fromVariant(delta.PegarValorDelta(QStringLiteral("PercentualCC")));
  std::unique_ptr<Dataset> contratos = con.ExecuteQueryView(
      QStringLiteral("select CO.CODIGOESCRIT, "
                     "(select count(*) from SERVICOCONTRATOCUSTO X where X.CODIGOESCRIT = CO.CODIGOESCRIT and "
                     "X.CODIGOCLIENTE = CO.CODIGOCLIENTE and X.CODIGOSERVICOESCRIT = ? and X.CODIGOCENTROCUSTO = ?) "
                     "as JATEM, "
                     "(select sum(coalesce(X.PERCENTUALCC, 0)) from SERVICOCONTRATOCUSTO X where "
                     "X.CODIGOESCRIT = CO.CODIGOESCRIT and X.CODIGOCLIENTE = CO.CODIGOCLIENTE and "
                     "X.CODIGOSERVICOESCRIT = ?) as SOMA "
                     "from SERVICOCONTRATO CO where CO.CODIGOCLIENTE = ? order by CO.CODIGOESCRIT"),
      {servico, centro, servico, cliente});
  for (contratos->first(); !contratos->eof(); contratos->next()) {
    const QVariant escrit = (*contratos)["CODIGOESCRIT"].value();
    const QString contrato = QStringLiteral("Escritório %1: ").arg(escrit.toString());
    if ((*contratos)["JATEM"].asInteger() > 0) {
      FNaoCopiados << contrato + QStringLiteral("o contrato já tem este centro de custo para o serviço.");
      continue;
    }
    const Decimal soma = (*contratos)["SOMA"].isNull() ? Decimal() : (*contratos)["SOMA"].asDecimal();
    if (Cem < soma + percentual) {
      FNaoCopiados << contrato + QStringLiteral("o rateio do contrato passaria de 100%.");
      continue;
    }
    con.ExecuteDirect(QStringLiteral("insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, "
                                     "CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO, PERCENTUALCC) values (?, ?, ?, ?, ?)"),
                      {escrit, cliente, servico, centro, percentual.toVariant()});
  }
}

void TZuliDMPESSOAFINCLIENTECUSTO::nClientDataSetAfterApplyUpdates() {
  TZuliDMRateioCentroCusto::nClientDataSetAfterApplyUpdates();
  FUltimosNaoCopiados = FNaoCopiados;
  FNaoCopiados.clear();
  if (!FUltimosNaoCopiados.isEmpty())
    Ndialogs::nShowMessage(QStringLiteral("O rateio não foi copiado para os seguintes contratos:\r\n") +
                           FUltimosNaoCopiados.join(QStringLiteral("\r\n")));
}

static const ClassRegistrar registro(ClasseOculta("TZuliDMPESSOAFINCLIENTECUSTO", "DM",
                                                  fabrica<TZuliDMPESSOAFINCLIENTECUSTO>,
                                                  {.category = ZuliPkMenu::Movimentos02_Raiz,
                                                   .caption = "Centro de Custos",
                                                   .index = 0,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMServicoContrato"));
