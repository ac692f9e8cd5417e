/*
 * Copies chosen persons from PESSOA into the finance tables, one transaction per person. Executar
 * turns the typed codes into a filter, reads the matching persons that have no finance row yet and
 * hands each to ImportarPessoa. That method inserts the finance person first, because the address
 * and the contacts are stored under the code it returns. Successes are counted in FCountImportacao
 * and failures collected in FListaErro, and Executar reports both after its loop.
 */
#include "ZuliDPImportarFornecedorCliente.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QRegularExpression>
#include <algorithm>

#include "ZuliEnderecoPessoa.h"
#include "ZuliPkMenus.h"

using namespace platform;

namespace {

const QString kPessoas = QStringLiteral("pCodigoPessoa");
// Attempts at a finance person's code that another program took in between.
constexpr int kTentativasCodigo = 10;

// The grouped subquery yields one row per registration number, so a number shared by several
// establishments does not repeat the person. Numbers made of zeros are left out, or they would tie
// unrelated persons to an establishment. The final null test drops persons already in
// PESSOAFINANCEIRO, so a second run reads just those still to do. The text must end inside the
// where clause, since Executar appends its condition to it.
const QString kConsultaPessoas = QStringLiteral(
    "select PE.CODIGOPESSOA, PE.NOMEPESSOA, PE.TIPOINSCR, PE.INSCRFEDERAL, ES.CODIGOEMPRESA, ES.CODIGOESTAB,"
    " PE.NUMENDERPESSOA, PE.COMPLENDERPESSOA, PE.LOGRADPESSOA, PE.ENDERECOPESSOA, PE.BAIRROENDERPESSOA,"
    " PE.SIGLAESTADO, PE.CODIGOMUNIC, PE.CEPENDERPESSOA, PE.DDDFONE, PE.NUMEROFONE, PE.EMAIL"
    " from PESSOA PE"
    " left join (select INSCRFEDERAL, min(CODIGOEMPRESA) as CODIGOEMPRESA, min(CODIGOESTAB) as CODIGOESTAB"
    "   from ESTAB where INSCRFEDERAL not containing '00.000.000/0000-00'"
    "   and INSCRFEDERAL not containing '000.000.000-00' and INSCRFEDERAL not containing '00.000.000.000-0'"
    "   group by INSCRFEDERAL) ES on ES.INSCRFEDERAL = PE.INSCRFEDERAL"
    " left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOA = PE.CODIGOPESSOA"
    " where PF.CODIGOPESSOA is null");

// Recognises a taken code by the key's name in the database message, so the name here must match
// the constraint. Other database errors do not count, as a new code would not cure them.
bool ehCodigoTomado(const EBancoDados& e) {
  return e.ErroBanco().contains(QLatin1String("PKPESSOAFINANCEIRO"), Qt::CaseInsensitive);
}

}  // namespace

QString MascaraTelefone(const QString& ddd, const QString& numero) {
  const QString d = Nutil::SoDigitos(ddd);
  QString n = numero.trimmed();
  const QString digitos = Nutil::SoDigitos(n);
  // The hyphen is added only when the text is nothing but digits, at least seven of them. "041"
  // with "33334444" gives "(41) 3333-4444", while "3333-4444" has nine characters but eight digits
  // and stays as it is.
  if (digitos.size() >= 7 && digitos.size() == n.size()) n = digitos.left(digitos.size() - 4) + '-' + digitos.right(4);
  return d.isEmpty() ? n : QStringLiteral("(%1) %2").arg(d.right(2), n);
}

const FieldMapper<TZuliDPImportarFornecedorCliente::Pessoa>& TZuliDPImportarFornecedorCliente::Pessoa::MapearFields() {
  // Built on the first call and shared by later ones. Each name here must be a column that
  // kConsultaPessoas selects.
  static const FieldMapper<Pessoa> m{
      {"CODIGOPESSOA", &Pessoa::CodigoPessoa},
      {"NOMEPESSOA", &Pessoa::NomePessoa},
      {"TIPOINSCR", &Pessoa::TipoInscr},
      {"INSCRFEDERAL", &Pessoa::InscrFederal},
      {"CODIGOEMPRESA", &Pessoa::CodigoEmpresa},
      {"CODIGOESTAB", &Pessoa::CodigoEstab},
      {"NUMENDERPESSOA", &Pessoa::NumEnderPessoa},
      {"COMPLENDERPESSOA", &Pessoa::ComplEnderPessoa},
      {"LOGRADPESSOA", &Pessoa::LogradPessoa},
      {"ENDERECOPESSOA", &Pessoa::EnderecoPessoa},
      {"BAIRROENDERPESSOA", &Pessoa::BairroEnderPessoa},
      {"SIGLAESTADO", &Pessoa::SiglaEstado},
      {"CODIGOMUNIC", &Pessoa::CodigoMunic},
      {"CEPENDERPESSOA", &Pessoa::CepEnderPessoa},
      {"DDDFONE", &Pessoa::DddFone},
      {"NUMEROFONE", &Pessoa::NumeroFone},
      {"EMAIL", &Pessoa::Email},
  };
  return m;
}

TZuliDPImportarFornecedorCliente::TZuliDPImportarFornecedorCliente() {
  // Each person is a transaction of its own.
  FNaoCriarTrans = true;
  SetMsgTreeExibir(true);
}

void TZuliDPImportarFornecedorCliente::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = kPessoas,
                   .caption = "Pessoas",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 0,
                   .lookupClass = "THiroDMPessoa",
                   .required = true,
                   .hint = "Informe os códigos dos fornecedores/clientes que deseja importar para o financeiro"});
}

void TZuliDPImportarFornecedorCliente::Executar() {
  TnDMPowerParam::Executar();
  // Both results live in the object, so a second run would otherwise add to the totals of the
  // first.
  FListaErro.clear();
  FCountImportacao = 0;
  QString condicao;
  try {
    // A list of codes that cannot be read is reported against the Pessoas parameter instead of as
    // a general error.
    condicao = Nutilinclusao::FilterInterval(QStringLiteral("PE.CODIGOPESSOA"), Param(kPessoas).GetAsString().trimmed(),
                                             Nutilinclusao::tiNumeric, true);
  } catch (const Error& e) {
    throw EnParam(kPessoas, QStringLiteral("Pessoas: %1").arg(e.mensagem()));
  }
  // Without a condition the query would bring in every person who has no finance row.
  if (condicao.isEmpty()) throw EnParam(kPessoas, QStringLiteral("Informe as pessoas a importar."));
  std::unique_ptr<Dataset> pessoas = Nutildb::ExecutarSQL(kConsultaPessoas + condicao + " order by PE.CODIGOPESSOA");
  for (pessoas->first(); !pessoas->eof(); pessoas->next()) {
    // Cancelling takes effect between two persons: those already committed stay and are counted in
    // the messages below.
    if (Cancelado()) break;
    ImportarPessoa(pessoas->Map<Pessoa>());
  }
  Nutildb::DestruirSQL(pessoas);

  if (FCountImportacao == 0)
    MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhum Registro foi Importado."));
  else if (FCountImportacao == 1)
    MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("1 Registro Foi Importado."));
  else
    MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("%1 Registros Foram Importados.").arg(FCountImportacao));
  if (!FListaErro.isEmpty()) {
    MessageNode* no =
        MsgTree(TnTipoMensagem::ntMsgErro,
                QStringLiteral("Houve %1 Registro(s) não Importado(s), Verifique!").arg(FListaErro.size()));
    for (const QString& l : FListaErro) MsgTree(TnTipoMensagem::ntMsgErro, l, no);
  }
}

qint64 TZuliDPImportarFornecedorCliente::InserirPessoaFinanceira(const Pessoa& p) {
  const QString inscricao = p.InscrFederal.trimmed();
  if (inscricao.isEmpty()) throw Error(QStringLiteral("CNPJ/CPF (INSCRFEDERAL) não informado."));
  const auto nulo = [](const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<int>()); };
  qint64 tentado = 0;
  // If 50 is refused and the next call proposes 50 again, the larger of 50 and 50 + 1 is taken, so
  // the second attempt uses 51. Each refusal therefore moves at least one code forward.
  for (int tentativa = 1;; ++tentativa) {
    // The transaction's snapshot does not see a code another program committed: go past the one refused.
    const qint64 codigo = std::max(
        nDMSQLDataSet().PegarProximoCodigo("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", QString(), 0, 1), tentado + 1);
    tentado = codigo;
    // A savepoint: a refused key leaves the person's transaction usable for the next try.
    TransactionGuard tentativaGuard;
    try {
      // SEQUENCIA numbers the finance persons that share one registration number: the first gets
      // 1, the next 2. That is why inscricao is bound twice, first for the subselect and then for
      // the column.
      Nutildb::ExecutarSQLDireto(
          "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, CODIGOPESSOA, NOME,"
          " TIPOINSCFEDERAL, SEQUENCIA, INSCFEDERAL, DTCADASTRO) values (?, ?, ?, ?, ?, ?,"
          " (select coalesce(max(SEQUENCIA), 0) + 1 from PESSOAFINANCEIRO where INSCFEDERAL = ?), ?, current_date)",
          {codigo, nulo(p.CodigoEmpresa), nulo(p.CodigoEstab), p.CodigoPessoa, p.NomePessoa, p.TipoInscr.value_or(2),
           inscricao, inscricao});
      tentativaGuard.commit();
      return codigo;
    } catch (const EBancoDados& e) {
      // The tenth refusal is thrown to the caller, so the loop cannot run for ever.
      if (!ehCodigoTomado(e) || tentativa >= kTentativasCodigo) throw;
    }
  }
}

void TZuliDPImportarFornecedorCliente::InserirContatos(qint64 codigo, const Pessoa& p, MessageNode* avisos) {
  // Contacts are numbered within their finance person, starting at 1. The code is bound twice, for
  // the column and for this subselect.
  const QString proximo =
      QStringLiteral("(select coalesce(max(CODIGOPESSOACONTATO), 0) + 1 from PESSOACONTATO where CODIGOPESSOAFIN = ?)");
  const QString insert =
      "insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR, MSN,"
      " EDOC, DTCADASTRO) values (?, " +
      proximo + ", ?, ?, '0', '0', current_date)";
  const auto inserir = [&](int tipo, const QString& valor) {
    TransactionGuard contato;
    try {
      Nutildb::ExecutarSQLDireto(insert, {codigo, codigo, tipo, valor});
      contato.commit();
    } catch (const Error& e) {
      // A contact that cannot be written leaves the person whole, and says so.
      MsgTree(
          TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("Pessoa %1: contato \"%2\" não importado: %3").arg(p.CodigoPessoa).arg(valor, e.mensagem()),
          avisos);
    }
  };
  if (!p.NumeroFone.trimmed().isEmpty()) inserir(ZuliTipoContato::Telefone, MascaraTelefone(p.DddFone, p.NumeroFone));
  // One field may hold several addresses: "a; ;b" gives two contacts, as the blank piece is
  // skipped.
  for (const QString& item : Nutil::StrToStrArray(p.Email, ";")) {
    const QString email = item.trimmed();
    if (!email.isEmpty()) inserir(ZuliTipoContato::Email, email);
  }
}

void TZuliDPImportarFornecedorCliente::ImportarPessoa(const Pessoa& p) {
  TransactionGuard trans;
  try {
    const qint64 codigo = InserirPessoaFinanceira(p);
    // A person without a municipality or a street is still imported, with contacts but no address.
    if (p.CodigoMunic && !p.EnderecoPessoa.trimmed().isEmpty()) {
      zuli::EnderecoPessoa e;
      e.codigoPessoaFin = codigo;
      e.tipoLogradouro = zuli::TipoLogradouroImportado(p.LogradPessoa);
      e.logradouro = zuli::LimparTextoEndereco(p.EnderecoPessoa);
      bool ok = false;
      // Only a plain integer is taken: "120" becomes 120, while "S/N" fails to convert and leaves
      // e.numero untouched.
      const int numero = p.NumEnderPessoa.trimmed().toInt(&ok);
      if (ok) e.numero = numero;
      e.complemento = p.ComplEnderPessoa;
      e.bairro = p.BairroEnderPessoa.trimmed().isEmpty() ? QStringLiteral("Centro") : p.BairroEnderPessoa.trimmed();
      e.siglaEstado = p.SiglaEstado;
      e.codigoMunic = *p.CodigoMunic;
      e.cep = p.CepEnderPessoa;
      zuli::GravarEnderecoPessoa(e);
    }
    InserirContatos(codigo, p, nullptr);
    trans.commit();
    // Counted after the commit, so a person whose commit fails is listed as an error and not also
    // as imported.
    ++FCountImportacao;
  } catch (const Error& e) {
    trans.rollback();
    FListaErro << QStringLiteral("Erro na Importação da Pessoa %1 - %2: %3")
                      .arg(p.CodigoPessoa)
                      .arg(p.NomePessoa, e.mensagem());
  }
}

static const ClassRegistrar registro{{
    .name = "TZuliDPImportarFornecedorCliente",
    .kind = "DP",
    .create = fabrica<TZuliDPImportarFornecedorCliente>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Importar Fornecedores/Clientes",
               .index = 40,
               .modules = {Modulo::Zuli}}},
}};
