// Stand-in for the organisational-control module's count of entries per
// company, establishment and office service: the rows of APONTAMENTOMODULO
// of one counting configuration and period, in the shape the finance
// module's usage-count run reads from nClientDataSet.
#include <platform/db.h>
#include <platform/modules.h>
#include <platform/process_grid.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// The class sits in an unnamed namespace, so other code reaches it through the name registered at
// the end. Q_OBJECT in a .cpp file also requires the .moc include on the last line; without it the
// build fails.
class THuvaDPCalculoApontamentoModulo : public TnDMPowerParamGrid {
  Q_OBJECT
 public:
  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMPowerParamGrid::ConfigurarParametros(params);
    using K = TnTipoParam;
    // Each pos++ gives the next position, from 0 for pDataIni to 6 for pCarregarServicoEscrit, so
    // a parameter inserted in between shifts the later ones. Executar reads by alias and does not
    // depend on these numbers.
    int pos = 0;
    params.AddParam(
        {.alias = "pDataIni", .caption = "Data Inicial", .kind = K::ntpData, .position = pos++, .required = true});
    params.AddParam(
        {.alias = "pDataFim", .caption = "Data Final", .kind = K::ntpData, .position = pos++, .required = true});
    params.AddParam({.alias = "pQuebra", .caption = "Quebra", .kind = K::ntpInteiro, .position = pos++});
    params.AddParam({.alias = "pCodigoCfgApont",
                     .caption = "Configuração de Apontamento",
                     .kind = K::ntpInteiro,
                     .position = pos++,
                     .required = true});
    params.AddParam(
        {.alias = "pInclusionEmpresa", .caption = "Empresas", .kind = K::ntpMultiSelecao, .position = pos++});
    params.AddParam(
        {.alias = "pInclusionEstab", .caption = "Estabelecimentos", .kind = K::ntpMultiSelecao, .position = pos++});
    params.AddParam({.alias = "pCarregarServicoEscrit",
                     .caption = "Carregar Serviços do Escritório",
                     .kind = K::ntpInteiro,
                     .position = pos++});
  }

  // Builds the query, copies its rows into memory and loads them into nClientDataSet, where the
  // caller finds them.
  void Executar() override {
    TnDMPowerParamGrid::Executar();
    // The order follows the three question marks in the SQL: configuration, first day, last day.
    // Text that is not a number turns into configuration 0. BETWEEN includes both ends, so 1 to 31
    // January covers both of those days.
    QVariantList binds{Param("pCodigoCfgApont").GetAsString().trimmed().toInt(), Param("pDataIni").GetAsDate(),
                       Param("pDataFim").GetAsDate()};
    // Codes and ranges only: the selections reach the SQL as bound values.
    QString sql = QStringLiteral(
        "select CODIGOEMPRESA, CODIGOESTAB, coalesce(CODIGOSERVICOESCRIT, 0) as CODIGOSERVICOESCRIT, QTDADEDIGIT,"
        " QTDADEIMPORT, QTDADEAUTOM, CODIGOUSUARIO, NOMEUSUARIO, CODIGOMODULO, NOMEMODULO from APONTAMENTOMODULO"
        " where CODIGOCFGAPONT = ? and DATAAPONTAMENTO between ? and ?");
    // FilterInterval returns SQL text and receives the bind list by pointer. The company filter
    // has to be appended before the establishment filter in both places, or the values would meet
    // the wrong placeholders.
    sql += Nutilinclusao::FilterInterval(QStringLiteral("CODIGOEMPRESA"),
                                         Param("pInclusionEmpresa").GetAsString().trimmed(), Nutilinclusao::tiNumeric,
                                         true, &binds);
    sql +=
        Nutilinclusao::FilterInterval(QStringLiteral("CODIGOESTAB"), Param("pInclusionEstab").GetAsString().trimmed(),
                                      Nutilinclusao::tiNumeric, true, &binds);
    sql += QStringLiteral(" order by CODIGOEMPRESA, CODIGOESTAB, CODIGOSERVICOESCRIT, SEQAPONTAMENTO");
    std::unique_ptr<Dataset> ds = nDMConexao().ExecuteQueryView(sql, binds);
    QList<QVariantList> linhas;
    for (ds->first(); !ds->eof(); ds->next()) {
      QVariantList l;
      // Values are copied by position, so the select list and the field list given to load must
      // keep the same ten columns in the same order. Swapping two in one place would put, say, a
      // user code under a module name. An entry without an office service arrives as 0, because of
      // the coalesce.
      for (int i = 0; i < ds->fieldCount(); ++i) l << ds->field(i).value();
      linhas << l;
    }
    const auto inteiro = [](const char* nome) {
      return FieldDef{.name = QString::fromLatin1(nome), .type = FieldType::Integer};
    };
    const auto texto = [](const char* nome) {
      return FieldDef{.name = QString::fromLatin1(nome), .type = FieldType::String, .size = 50};
    };
    // The previous result is closed before the new one is loaded, so a second run replaces the
    // rows. When nothing matches, load still receives the ten columns, with an empty row list.
    nClientDataSet.close();
    nClientDataSet.load({inteiro("CodigoEmpresa"), inteiro("CodigoEstab"), inteiro("CodigoServicoEscrit"),
                         inteiro("QtdadeDigit"), inteiro("QtdadeImport"), inteiro("QtdadeAutom"),
                         inteiro("CodigoUsuario"), texto("NomeUsuario"), inteiro("CodigoModulo"), texto("NomeModulo")},
                        linhas);
  }
};

// Unlike the registers, this class is given no menu entry, so the string name is the way to it and
// must stay unchanged for its caller.
const ClassRegistrar registro{ClasseOculta(QStringLiteral("THuvaDPCalculoApontamentoModulo"), QStringLiteral("DP"),
                                           fabrica<THuvaDPCalculoApontamentoModulo>,
                                           {.caption = "Cálculo de Apontamentos", .modules = {Modulo::Zuli}},
                                           // The finance module's usage-count run drives it.
                                           QStringLiteral("TZuliDPBuscarDadosFat"))};

}  // namespace

#include "HuvaDPCalculoApontamentoModulo.moc"
