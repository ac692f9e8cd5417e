// The demo office: "ESCRITORIO MODELO" in Florianópolis with its company,
// establishment, holidays, banks, taxes, currencies and a handful of clients.
// Finance libraries add their own demo rows after it (order 100 on).
#include <platform/db.h>
#include <platform/demo.h>

#include <QDate>

using platform::GravarDemo;

namespace {

using Linha = QList<QPair<QString, QVariant>>;

int Gravar(const QString& classe, const QList<Linha>& linhas, const QStringList& busca = {}) {
  int n = 0;
  for (const Linha& l : linhas) n += GravarDemo(classe, l, busca) ? 1 : 0;
  return n;
}

int GravarGeografia() {
  int n = Gravar("THiroDMPais", {{{"CODIGOPAIS", 1058}, {"NOMEPAIS", "BRASIL"}}});
  n += Gravar("THiroDMEstado",
              {
                  {{"SIGLAESTADO", "SC"}, {"NOMEESTADO", "SANTA CATARINA"}, {"CODIGOPAIS", 1058}, {"CODIGOIBGE", 42}},
                  {{"SIGLAESTADO", "SP"}, {"NOMEESTADO", "SAO PAULO"}, {"CODIGOPAIS", 1058}, {"CODIGOIBGE", 35}},
              });
  n += Gravar(
      "THiroDMMunicipio",
      {
          {{"SIGLAESTADO", "SC"}, {"CODIGOMUNIC", 8105}, {"NOMEMUNIC", "FLORIANOPOLIS"}, {"CODIGOFEDERAL", 4205407}},
          {{"SIGLAESTADO", "SC"}, {"CODIGOMUNIC", 8233}, {"NOMEMUNIC", "SAO JOSE"}, {"CODIGOFEDERAL", 4216602}},
          {{"SIGLAESTADO", "SP"}, {"CODIGOMUNIC", 7107}, {"NOMEMUNIC", "SAO PAULO"}, {"CODIGOFEDERAL", 3550308}},
      });
  return n;
}

int GravarFeriados() {
  int n = Gravar("THiroDMTabFeriado", {{{"CODIGOTABFERIADO", 1}, {"DESCRTABFERIADO", "FERIADOS DE FLORIANOPOLIS"}}});
  const struct {
    int mes, dia;
    const char* nome;
  } anuais[] = {
      {1, 1, "CONFRATERNIZACAO UNIVERSAL"},
      {3, 23, "ANIVERSARIO DE FLORIANOPOLIS"},
      {4, 21, "TIRADENTES"},
      {5, 1, "DIA DO TRABALHO"},
      {9, 7, "INDEPENDENCIA"},
      {10, 12, "NOSSA SENHORA APARECIDA"},
      {11, 2, "FINADOS"},
      {11, 15, "PROCLAMACAO DA REPUBLICA"},
      {12, 25, "NATAL"},
  };
  QList<Linha> linhas;
  for (const auto& f : anuais)
    linhas << Linha{
        {"CODIGOTABFERIADO", 1}, {"DATAFERIADO", QDate(2000, f.mes, f.dia)}, {"DESCRFERIADO", f.nome}, {"ANUAL", "1"}};
  linhas << Linha{
      {"CODIGOTABFERIADO", 1}, {"DATAFERIADO", QDate(2025, 3, 4)}, {"DESCRFERIADO", "CARNAVAL"}, {"ANUAL", "0"}};
  return n + Gravar("THiroDMFeriado", linhas);
}

int GravarEscritorio() {
  int n = Gravar("THiroDMEmpresa", {{{"CODIGOEMPRESA", 1}, {"NOMEEMPRESA", "ESCRITORIO MODELO LTDA"}}});
  n += Gravar("THiroDMEstab", {{{"CODIGOEMPRESA", 1},
                                {"CODIGOESTAB", 1},
                                {"NOMEESTAB", "ESCRITORIO MODELO LTDA"},
                                {"NOMEFANTASIA", "ESCRITORIO MODELO"},
                                {"TIPOINSCR", 2},
                                {"INSCRFEDERAL", "45.712.389/0001-36"},
                                {"INSCRMUNIC", "123456"},
                                {"ENDERECOESTAB", "RUA FELIPE SCHMIDT"},
                                {"NUMENDERESTAB", 500},
                                {"BAIRROENDERESTAB", "CENTRO"},
                                {"CEPENDERESTAB", "88010-001"},
                                {"SIGLAESTADO", "SC"},
                                {"CODIGOMUNIC", 8105},
                                {"DDDFONE", "48"},
                                {"NUMEROFONE", "3222-1000"},
                                {"EMAIL", "contato@escritoriomodelo.com.br"},
                                {"DATAINICIOATIV", QDate(2010, 2, 1)},
                                {"CODIGOTABFERIADO", 1}}});
  n += Gravar("TDabuDMEmpresa",
              {{{"CODIGOESCRIT", 1}, {"NOMEESCRIT", "ESCRITORIO MODELO"}, {"CODIGOEMPRESA", 1}, {"CODIGOESTAB", 1}}});
  return n;
}

int GravarBancos() {
  int n = Gravar("THiroDMBanco", {
                                     {{"CODIGOBANCO", 1}, {"NOMEBANCO", "BANCO DO BRASIL S.A."}},
                                     {{"CODIGOBANCO", 104}, {"NOMEBANCO", "CAIXA ECONOMICA FEDERAL"}},
                                     {{"CODIGOBANCO", 237}, {"NOMEBANCO", "BANCO BRADESCO S.A."}},
                                     {{"CODIGOBANCO", 341}, {"NOMEBANCO", "ITAU UNIBANCO S.A."}},
                                 });
  n += Gravar("THiroDMAgencia",
              {
                  {{"CODIGOBANCO", 1},
                   {"NUMEROAGENCIA", 3582},
                   {"DIGITOAGENCIA", "3"},
                   {"NOMEAGENCIA", "FLORIANOPOLIS CENTRO"}},
                  {{"CODIGOBANCO", 341}, {"NUMEROAGENCIA", 1234}, {"NOMEAGENCIA", "FELIPE SCHMIDT"}},
              },
              {"CODIGOBANCO", "NUMEROAGENCIA"});
  return n;
}

int GravarImpostosMoedas() {
  int n = Gravar("THiroDMImpostoGrupo", {
                                            {{"CODIGOGRUPOIMPOSTO", "1.02"}, {"DESCRGRUPOIMPOSTO", "IRRF"}},
                                            {{"CODIGOGRUPOIMPOSTO", "1.11"}, {"DESCRGRUPOIMPOSTO", "PIS/COFINS/CSLL"}},
                                            {{"CODIGOGRUPOIMPOSTO", "3.01"}, {"DESCRGRUPOIMPOSTO", "ISS"}},
                                            {{"CODIGOGRUPOIMPOSTO", "4.02"}, {"DESCRGRUPOIMPOSTO", "INSS"}},
                                        });
  n += Gravar("THiroDMMoeda",
              {
                  {{"CODIGOMOEDA", 1}, {"NOMEMOEDA", "REAL"}, {"SIGLAMOEDA", "R$"}, {"TIPOCOTACAO", 1}},
                  {{"CODIGOMOEDA", 2}, {"NOMEMOEDA", "DOLAR AMERICANO"}, {"SIGLAMOEDA", "US$"}, {"TIPOCOTACAO", 1}},
              });
  n += Gravar("THiroDMCotacao",
              {
                  {{"CODIGOMOEDA", 2}, {"DATACOTACAO", QDate(2025, 1, 2)}, {"VALORCOTACAO", "6.208500"}},
                  {{"CODIGOMOEDA", 2}, {"DATACOTACAO", QDate(2025, 1, 3)}, {"VALORCOTACAO", "6.179300"}},
                  {{"CODIGOMOEDA", 2}, {"DATACOTACAO", QDate(2025, 1, 6)}, {"VALORCOTACAO", "6.108700"}},
              });
  n += Gravar("THiroDMImposto", {
                                    {{"CODIGOIMPOSTO", 1708},
                                     {"VARIACAOIMPOSTO", 0},
                                     {"DESCRIMPOSTO", "IRRF - SERVICOS PROFISSIONAIS"},
                                     {"CODIGOGRUPOIMPOSTO", "1.02"},
                                     {"PERIODOAPURACAO", 1},
                                     {"CODIGOMOEDA", 1}},
                                    {{"CODIGOIMPOSTO", 5952},
                                     {"VARIACAOIMPOSTO", 0},
                                     {"DESCRIMPOSTO", "PIS/COFINS/CSLL RETIDOS NA FONTE"},
                                     {"CODIGOGRUPOIMPOSTO", "1.11"},
                                     {"PERIODOAPURACAO", 1},
                                     {"CODIGOMOEDA", 1}},
                                    {{"CODIGOIMPOSTO", 2631},
                                     {"VARIACAOIMPOSTO", 0},
                                     {"DESCRIMPOSTO", "INSS RETIDO"},
                                     {"CODIGOGRUPOIMPOSTO", "4.02"},
                                     {"PERIODOAPURACAO", 1},
                                     {"CODIGOMOEDA", 1}},
                                    {{"CODIGOIMPOSTO", 8105},
                                     {"VARIACAOIMPOSTO", 0},
                                     {"DESCRIMPOSTO", "ISS FLORIANOPOLIS"},
                                     {"CODIGOGRUPOIMPOSTO", "3.01"},
                                     {"PERIODOAPURACAO", 5},
                                     {"CODIGOMOEDA", 1}},
                                });
  return n;
}

int GravarClientes() {
  const struct {
    int tipo;
    const char* inscr;
    const char* nome;
    const char* fantasia;
  } clientes[] = {
      {2, "60.300.176/0001-90", "PADARIA BOM GOSTO LTDA", "PADARIA BOM GOSTO"},
      {2, "09.123.456/0001-13", "CONSTRUTORA ILHA FORTE LTDA", "ILHA FORTE"},
      {2, "78.045.612/0001-98", "CLINICA SAUDE DO MAR LTDA", "SAUDE DO MAR"},
      {1, "529.982.247-25", "MARIA APARECIDA SOUZA", nullptr},
      {1, "111.444.777-35", "JOAO CARLOS PEREIRA", nullptr},
  };
  QList<Linha> pessoas;
  for (const auto& c : clientes)
    pessoas << Linha{{"NOME", c.nome},
                     {"NOMEFANTASIA", c.fantasia ? QVariant(c.fantasia) : QVariant()},
                     {"TIPOINSCFEDERAL", c.tipo},
                     {"INSCFEDERAL", c.inscr},
                     {"CODIGOEMPRESA", 1},
                     {"CODIGOESTAB", 1}};
  int n = Gravar("TDabuDMPESSOA", pessoas, {"INSCFEDERAL"});
  // A client is its finance person under the same code.
  QList<Linha> linhas;
  for (const auto& c : clientes) {
    const QVariant codigo =
        platform::nDMSQLDataSet().PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOPESSOAFIN"),
                                                  QStringLiteral("INSCFEDERAL = ?"), {QString::fromLatin1(c.inscr)});
    linhas << Linha{{"CODIGOCLIENTE", codigo},
                    {"RAZAOSOCIALCLIENTE", c.nome},
                    {"NOMEFANTASIACLIENTE", c.fantasia ? QVariant(c.fantasia) : QVariant()},
                    {"TIPOINSCR", c.tipo},
                    {"INSCRFEDERAL", c.inscr},
                    {"CODIGOEMPRESA", 1},
                    {"CODIGOESTAB", 1},
                    {"SIGLAESTADO", "SC"},
                    {"CODIGOMUNIC", 8105},
                    {"DIAVCTO", 10},
                    {"EMAILCLIENTE", "financeiro@cliente.com.br"}};
  }
  return n + Gravar("THiroDMCliente", linhas, {"INSCRFEDERAL"});
}

// Service codes of Florianópolis, numbered after the federal list of services.
int GravarServicosMunicipais() {
  const struct {
    const char* codigo;
    const char* descricao;
  } servicos[] = {
      {"17.01", "ASSESSORIA OU CONSULTORIA DE QUALQUER NATUREZA"},
      {"17.16", "AUDITORIA"},
      {"17.19", "CONTABILIDADE, INCLUSIVE SERVICOS TECNICOS E AUXILIARES"},
      {"17.20", "CONSULTORIA E ASSESSORIA ECONOMICA OU FINANCEIRA"},
  };
  QList<Linha> linhas;
  for (const auto& s : servicos)
    linhas << Linha{{"SIGLAESTADO", "SC"}, {"CODIGOMUNIC", 8105}, {"CODIGO", s.codigo}, {"DESCRICAO", s.descricao}};
  return Gravar("THiroDMServicoMunicipal", linhas);
}

const platform::DemoStep passos[] = {
    {10, "Países, estados e municípios", GravarGeografia},
    {11, "Feriados", GravarFeriados},
    {12, "ESCRITORIO MODELO", GravarEscritorio},
    {13, "Bancos e agências", GravarBancos},
    {14, "Impostos e moedas", GravarImpostosMoedas},
    {15, "Clientes", GravarClientes},
    {16, "Códigos de serviço municipais", GravarServicosMunicipais},
};

}  // namespace
