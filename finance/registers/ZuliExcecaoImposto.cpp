#include "ZuliExcecaoImposto.h"
#include "ZuliChavesMestre.h"
#include "ZuliColunas.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>

#include <map>
#include <mutex>

using namespace platform;

namespace zuli {

namespace {

QString S(const ImpostoExcecao& i) { return QString::fromUtf8(i.sigla); }

// One table per register and tax for the program's life: the registers hand
// out references to it.
const RegisterDef& UmaPorImposto(const char* registro, const ImpostoExcecao& imposto,
                                 RegisterDef (*montar)(const ImpostoExcecao&)) {
  static std::mutex trava;
  static std::map<QString, RegisterDef> tabelas;
  const std::lock_guard<std::mutex> guarda(trava);
  const QString chave = QString::fromLatin1(registro) + S(imposto);
  auto it = tabelas.find(chave);
  if (it == tabelas.end()) it = tabelas.emplace(chave, montar(imposto)).first;
  return it->second;
}

// The columns an ISS exception adds after its description: it is of one municipality, withheld or
// not, with a minimum for the withholding and the codes the NFS-e takes.
void ColunasMunicipais(std::vector<ColumnDef>& c) {
  // clang-format off
  c.insert(c.begin() + 2, {
      {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF", .dictionary = "SIGLAESTADO",
       .required = true, .link = LinkDef{.lookupClass = "THiroDMEstado", .keyFields = "SIGLAESTADO"}},
      {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município", .dictionary = "CODIGOMUNIC",
       .required = true,
       .link = LinkDef{.lookupClass = "THiroDCMunicipio", .keyFields = "SIGLAESTADO;CODIGOMUNIC",
                       .resultField = "CODIGOMUNIC", .showDescription = true}},
  });
  c.insert(c.end(), {
      {.name = "NORMALRETIDO", .type = FieldType::String, .size = 3, .label = "ISS Normal ou Retido",
       .hint = "Normal=1, Retido=2; ambos: 1;2", .required = true},
      {.name = "CFGVALORMINIMOISSRETIDO", .type = FieldType::SmallInt, .label = "Tratamento Valor mínimo ISS Retido",
       .required = true, .pickList = "Gerar Valor Zero=0;Usar Alíquota Padrão=1"},
      {.name = "VALORMINIMOISSRETIDO", .type = FieldType::Decimal, .precision = 18, .scale = 2,
       .label = "Valor Mínimo ISS Retido", .required = true, .displayFormat = "#,##0.00"},
      {.name = "CODIGOMUNICIPAL", .type = FieldType::String, .size = 15, .label = "Código Municipal",
       .link = LinkDef{.lookupClass = "HiroDCServicoMunicipal", .keyFields = "CODIGOMUNICIPAL",
                       .resultField = "CODIGO"}},
      {.name = "CODIGOATIVFEDERAL", .type = FieldType::String, .size = 9, .label = "Código CNAE",
       .dictionary = "CODIGOATIVFEDERAL"},
  });
  // clang-format on
}

RegisterDef MontarExcecao(const ImpostoExcecao& i) {
  const QString s = S(i);
  const QString codigo = "CODIGOEXCECAO" + s;
  const ColumnDef descricao{.name = "DESCREXCECAO" + s,
                            .type = FieldType::String,
                            .size = 50,
                            .label = "Descrição Exceção " + s,
                            .required = true};
  // The ISS rate keeps four decimals.
  const int casas = i.municipal ? 4 : 2;
  // clang-format off
  std::vector<ColumnDef> imposto{
      {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = QString::fromUtf8(i.rotuloImposto),
       .dictionary = "CODIGOIMPOSTO", .required = true, .maxLength = 9},
      {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação", .dictionary = "VARIACAOIMPOSTO",
       .required = true,
       .link = LinkDef{.lookupClass = "THiroDCImposto", .keyFields = "CODIGOIMPOSTO;VARIACAOIMPOSTO",
                       .showDescription = true}},
  };
  // clang-format on
  RegisterDef d{
      .tabela = "EXCECAO" + s,
      .chave = codigo,
      .campos = {{.name = codigo,
                  .type = FieldType::SmallInt,
                  .label = "Código",
                  .dictionary = codigo,
                  .required = true,
                  .autoIncrement = true}},
      .ordem = "T_T." + codigo,
      .cadCons = "TZuliDCExcecao" + s,
  };
  // The ISS exception is described before its tax code, the others after it.
  if (i.municipal) d.campos.push_back(descricao);
  d.campos.insert(d.campos.end(), imposto.begin(), imposto.end());
  if (!i.municipal) d.campos.push_back(descricao);
  d.campos.push_back({.name = "ALIQ" + s,
                      .type = FieldType::Decimal,
                      .precision = 18,
                      .scale = casas,
                      .label = "Alíquota " + s + " (%)",
                      .dictionary = "DICALIQUOTA",
                      .required = true,
                      .displayFormat = casas == 4 ? "##0.0000" : "##0.00"});
  if (i.municipal) ColunasMunicipais(d.campos);
  return d;
}

RegisterDef MontarServicos(const ImpostoExcecao& i) {
  const QString s = S(i);
  const QString codigo = "CODIGOEXCECAO" + s;
  return {
      .tabela = "EXCECAO" + s + "SERVICOESCRIT",
      .chave = codigo + ";CODIGOSERVICOESCRIT",
      .campos = {{.name = codigo,
                  .type = FieldType::SmallInt,
                  .label = "Exceção",
                  .dictionary = codigo,
                  .required = true,
                  .visible = false,
                  .link = LinkDef{.lookupClass = "TZuliDCExcecao" + s, .keyFields = codigo}},
                 coluna::ServicoEscrit(true),
                 {.name = "BASE" + s,
                  .type = FieldType::SmallInt,
                  .label = "Base " + s,
                  .required = true,
                  .pickList = "Soma=1;Diminui=-1;Ignora=0"}},
      .ordem = "T_T." + codigo + ", T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCExcecao" + s + "ServicoEscrit",
  };
}

RegisterDef MontarContrato(const ImpostoExcecao& i) {
  const QString s = S(i);
  const QString codigo = "CODIGOEXCECAO" + s;
  return {
      .tabela = "SERVICOCONTRATOEXCECAO" + s,
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;" + codigo,
      .campos = {coluna::Escritorio(),
                 {.name = "CODIGOCLIENTE",
                  .type = FieldType::Integer,
                  .label = "Cliente",
                  .required = true,
                  .visible = false},
                 {.name = codigo,
                  .type = FieldType::SmallInt,
                  .label = "Exceção " + s,
                  .dictionary = codigo,
                  .required = true,
                  .link = LinkDef{.lookupClass = "TZuliDCExcecao" + s, .keyFields = codigo, .showDescription = true}}},
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T." + codigo,
      .cadCons = "TZuliDCServicoContratoExcecao" + s,
  };
}

MenuEntry Entrada(const char* categoria, QString caption, int indice) {
  return {.category = categoria,
          .caption = std::move(caption),
          .index = indice,
          .imageIndex = 0,
          .modules = {Modulo::Zuli}};
}

}  // namespace

const RegisterDef& TabelaExcecao(const ImpostoExcecao& imposto) {
  return UmaPorImposto("EXCECAO", imposto, MontarExcecao);
}
const RegisterDef& TabelaServicosExcecao(const ImpostoExcecao& imposto) {
  return UmaPorImposto("SERVICOS", imposto, MontarServicos);
}
const RegisterDef& TabelaContratoExcecao(const ImpostoExcecao& imposto) {
  return UmaPorImposto("CONTRATO", imposto, MontarContrato);
}

MenuEntry MenuExcecao(const ImpostoExcecao& imposto, bool consulta) {
  MenuEntry e = Entrada(consulta ? ZuliPkMenu::Configuracoes10_Consultas00 : Menu::Configuracoes10,
                        "Exceções " + S(imposto), imposto.indiceCadastro);
  // The ISS exception opens the menu's group of exceptions.
  e.separador = !consulta && imposto.municipal;
  return e;
}

// The service list and the contract's tab open only from their master.
MenuEntry MenuServicosExcecao(const ImpostoExcecao& imposto, bool consulta) {
  MenuEntry e = Entrada(consulta ? ZuliPkMenu::Configuracoes10_Consultas00 : Menu::Configuracoes10,
                        "Exceção " + S(imposto) + " x ServicoEscrit", imposto.indiceServicos);
  e.criarMenu = false;
  return e;
}

MenuEntry MenuContratoExcecao(const ImpostoExcecao& imposto, bool consulta) {
  MenuEntry e = Entrada(consulta ? ZuliPkMenu::Cadastros01_Clientes20_Consultas00 : ZuliPkMenu::Cadastros01_Clientes20,
                        "Servico Contrato x Exceção " + S(imposto), imposto.indiceContrato);
  e.criarMenu = false;
  return e;
}

}  // namespace zuli

void TZuliDMExcecaoServicos::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  const QByteArray codigo = "CODIGOEXCECAO" + QByteArray(FImposto.sigla);
  zuli::CopiarChavesDoMestre(*this, {{codigo.constData(), codigo.constData()}});
}

void TZuliDMContratoExcecao::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  zuli::CopiarChavesDoMestre(*this, {{"CODIGOESCRIT", "CODIGOESCRIT"}, {"CODIGOCLIENTE", "CODIGOCLIENTE"}});
}

// The lookup shows rates with two decimals, whatever the register keeps.
TZuliDCExcecaoFamilia::TZuliDCExcecaoFamilia(const RegisterDef& cadastro, const QString& classeCadastro,
                                             QObject* parent)
    : TnDMLookup(parent), FDef(ConsultaDoCadastro(cadastro, classeCadastro)) {
  for (ColumnDef& c : FDef.campos)
    if (c.name.startsWith(QLatin1String("ALIQ"))) c.displayFormat = QStringLiteral("##0.00");
}
