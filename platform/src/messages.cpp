/*
 * Supplies the Portuguese texts shown to the user. Vdconsts::text finds a text by key in a
 * catalogue built once, and its overload with arguments passes the result through
 * FormatarMensagem, which fills placeholders such as %s and %d. The TKux functions bypass the
 * catalogue: they return fixed sentences, or fill %1 and %2 through QString::arg. The two
 * placeholder styles are separate, so a text moved from one group to the other needs its markers
 * rewritten. Functions that turn a numeric code into a label return an empty string for an unknown
 * code.
 */
#include <platform/messages.h>

#include <QHash>
#include <QLoggingCategory>

namespace platform {

// A category of its own lets logging rules control the unknown-key warning separately.
Q_LOGGING_CATEGORY(lcMessages, "platform.messages")

static QString textoDoArgumento(const QVariant& v) {
  // QVariant would write a date in ISO form, 2024-03-05; the user is shown 05/03/2024.
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  // Other types use Qt's own conversion, and a value it cannot convert gives an empty text. A
  // Decimal goes through its registered converter and shows a point, not a comma.
  return v.toString();
}

// Copies the format and replaces each placeholder with an argument, taken in order or by a
// zero-based index. It does not fail on a bad format: a placeholder it cannot serve stays in the
// output as written, so a missing argument shows up as a literal "%s". With "de %s a %s" and two
// dates the result is "de 01/03/2024 a 31/03/2024".
QString FormatarMensagem(const QString& formato, const QVariantList& args) {
  QString out;
  int proximo = 0;
  const int n = formato.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = formato[i];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    // A doubled sign gives one literal '%' and uses up no argument.
    if (i + 1 < n && formato[i + 1] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    // %[index:][-][width][.precision]type
    int j = i + 1;
    // Reads digits from j onward. Without digits it returns false and leaves both j and the target
    // unchanged, so the defaults set below survive when a part is absent.
    auto lerNumero = [&](int& valor) {
      const int inicio = j;
      while (j < n && formato[j].isDigit()) ++j;
      if (j == inicio) return false;
      valor = formato.mid(inicio, j - inicio).toInt();
      return true;
    };
    // Minus one means "not given" for the index and the precision, because zero is a meaningful
    // value for both. A width of zero already means no padding.
    int indice = -1, largura = 0, precisao = -1, numero = 0;
    const int depoisDoPercentual = j;
    // A leading number is an index only if a colon follows. Otherwise j goes back and the same
    // digits are read again as the width: "%1:s" selects args[1], while "%5d" asks for five
    // columns.
    if (lerNumero(numero) && j < n && formato[j] == QLatin1Char(':'))
      indice = numero, ++j;
    else
      j = depoisDoPercentual;
    const bool esquerda = j < n && formato[j] == QLatin1Char('-');
    if (esquerda) ++j;
    // The result is ignored because the width is optional. A leading zero is not a flag here:
    // "%05d" is width 5 padded with spaces, and zeros need "%.5d".
    lerNumero(largura);
    if (j < n && formato[j] == QLatin1Char('.')) {
      ++j;
      // A point without digits counts as precision 0, so "%.s" yields an empty text.
      precisao = 0;
      lerNumero(precisao);
    }
    // The format ended inside a placeholder, as in "desconto de 5%". The tail is copied as it
    // stands and the loop stops, since there is no type letter to read.
    if (j >= n) {
      out += formato.mid(i);
      break;
    }
    // Lower-casing makes "%S" and "%D" work like "%s" and "%d".
    const QChar tipo = formato[j].toLower();
    const int arg = indice >= 0 ? indice : proximo;
    // An unsupported letter or an index past the list copies the placeholder unchanged. proximo
    // stays where it was, so the next valid placeholder still gets the argument that was due.
    if (!QStringLiteral("sdxuf").contains(tipo) || arg >= args.size()) {
      out += formato.mid(i, j - i + 1);
      i = j;
      continue;
    }
    // An explicit index also moves the sequence: after "%1:s" a plain "%s" takes args[2]. To use
    // one argument twice, both placeholders need its index.
    proximo = arg + 1;
    const QVariant& v = args[arg];
    QString texto;
    bool ok = false;
    // Integer types try a numeric reading; "s" and "f" leave ok false and take the text path
    // below.
    if (tipo == QLatin1Char('d') || tipo == QLatin1Char('u') || tipo == QLatin1Char('x')) {
      const qlonglong valor = v.toLongLong(&ok);
      if (ok) {
        // The sign is left out until the zeros are in place. With "%.3d", -5 goes from "5" to
        // "005" and then to "-005". Upper case matters only for hexadecimal, where 255 gives "FF".
        texto = QString::number(qAbs(valor), tipo == QLatin1Char('x') ? 16 : 10).toUpper();
        if (precisao > texto.size()) texto = texto.rightJustified(precisao, QLatin1Char('0'));
        if (valor < 0) texto.prepend(QLatin1Char('-'));
      }
    }
    // An argument that cannot be read as an integer is shown as its text, so "%d" with "abc"
    // prints abc instead of 0.
    if (!ok) {
      texto = textoDoArgumento(v);
      // Precision cuts only "s": "%.3s" turns "abcdef" into "abc".
      if (tipo == QLatin1Char('s') && precisao >= 0) texto = texto.left(precisao);
    }
    // Width is a minimum and does not cut longer text. Padding comes last so that the sign counts
    // toward it: 42 gives three spaces and 42 under "%5d", and 42 and three spaces under "%-5d".
    if (largura > texto.size()) texto = esquerda ? texto.leftJustified(largura) : texto.rightJustified(largura);
    // The argument goes straight to the output, so a '%' inside it is not read as another
    // placeholder.
    out += texto;
    // Leaves i on the type letter; the loop increment then moves past it.
    i = j;
  }
  return out;
}

// The table is a local static, built on the first call and therefore usable even from other static
// initializers. Keys match exactly, letter case and unusual spellings such as "MascFormatoIvalido"
// included. The number and order of the placeholders in a text form a contract with the code that
// passes the arguments: a "%s" added here appears literally until its callers supply a value.
static const QHash<QString, QString>& catalogo() {
  static const QHash<QString, QString> c = {
      {"HiroSInscrEstadualInvalidaSintegra", "Inscrição estadual inválida segundo as regras do SINTEGRA."},
      {"SekoSDataLctoForaDoLimiteUsu", "Data do lançamento fora do período permitido ao usuário: de %s a %s."},
      {"SekoSFaltaConfigCentroCusto",
       "Máscaras de centro de custo não configuradas. Configure as máscaras antes de cadastrar centros de custo."},
      {"SekoSFormatoMascGrupoInvalido", "Formato inválido na máscara do grupo %s."},
      {"SekoSPeriodoCtbFinalInvalido", "Data final do período inválida."},
      {"SekoSPeriodoCtbFinalMenor", "A data inicial do período não pode ser posterior à data final."},
      {"SekoSPeriodoCtbInicialInvalido", "Data inicial do período inválida."},
      {"SekoSPeriodoSelecaoInvalido", "Período inválido: a data inicial é posterior à data final."},
      {"SekoSTipoContaInvalida", "A conta contábil informada é sintética. Informe uma conta analítica."},
      {"SekoSValidarPrimDigClassificacao", "A máscara do grupo %s deve começar por \"9.\"."},
      {"ZuliSAlterarEstrCaixaPlanoAtencao",
       "Atenção: a alteração da estrutura reclassifica todas as contas dos grupos alterados do plano de contas. "
       "Faça uma cópia de segurança do banco de dados antes de continuar."},
      {"ZuliSAlterarEstrCaixaPlanoConfirmacao", "Confirma a alteração da estrutura do plano de contas?"},
      {"ZuliSAlterarEstrCaixaPlanoErroFinal", "A estrutura do plano de contas não foi alterada. Erro encontrado:"},
      {"ZuliSAlterarEstrCaixaPlanoErroFormato", "A classificação %s não pode ser convertida para %s."},
      {"ZuliSAlterarEstrCaixaPlanoExecutar", "Alterando a estrutura do plano de contas..."},
      {"ZuliSAlterarEstrCaixaPlanoInexistente", "Configuração do plano de contas não encontrada."},
      {"ZuliSAlterarEstrCaixaPlanoMascFormatoIvalido", "Formato inválido na nova máscara do grupo %s."},
      {"ZuliSAlterarEstrCaixaPlanoMascIgual", "A nova máscara do grupo %s é igual à atual; o grupo não será alterado."},
      {"ZuliSAlterarEstrCaixaPlanoMascMaior", "A nova máscara do grupo %s tem mais de 30 caracteres."},
      {"ZuliSAlterarEstrCaixaPlanoMascNaoInformada", "Nenhuma nova máscara foi informada."},
      {"ZuliSAlterarEstrCaixaPlanoQuebraEstrutura",
       "Não foi possível gravar as contas reclassificadas sem quebrar a estrutura do plano de contas."},
      {"ZuliSAlterarEstrCaixaPlanoResultado", "Estrutura do plano de contas alterada: %d conta(s) reclassificada(s)."},
      {"ZuliSApenasClassifInicial", "Informe apenas o primeiro dígito da classificação (o grupo)."},
      {"ZuliSBoletoGraficoCaixaConta", "Dados bancários incompletos na conta para emissão do boleto "},
      {"ZuliSBoletoGraficoCarteiraCEF", "A carteira da Caixa Econômica Federal deve ser 11, 12 ou 14."},
      {"ZuliSBoletoGraficoConvenio", "Número do convênio não informado na conta."},
      {"ZuliSBoletoGraficoConvenioBB", "O convênio do Banco do Brasil deve ter de 6 a 7 dígitos."},
      {"ZuliSCaixaContaBanco", "Conta não encontrada ou sem banco informado."},
      {"ZuliSCaixaContaLayout", "Layout de remessa não suportado para o banco da conta."},
      {"ZuliSCaixaPlanoComDados", "O plano de contas já possui contas cadastradas."},
      {"ZuliSCaixaPlanoDctoSintetico", "A conta do plano para descontos deve ser analítica."},
      {"ZuliSCaixaPlanoJuroSintetico", "A conta do plano para juros deve ser analítica."},
      {"ZuliSCaixaPlanoMultaSintetico", "A conta do plano para multas deve ser analítica."},
      {"ZuliSCaixaPlanoSintetico", "A conta do plano de contas deve ser analítica."},
      {"ZuliSCaixaPlanoTarifa", "A conta do plano para tarifas bancárias deve ser analítica."},
      {"ZuliSCfgEscritorioEmpresaFilial",
       "O escritório não tem empresa e estabelecimento informados; a contabilização não pode ser ativada."},
      {"ZuliSChaveImpostoControleNull", "Informe o imposto do controle."},
      {"ZuliSClienteBaixado", "O cliente tem data de baixa no contrato de serviços. Deseja continuar?"},
      {"ZuliSClienteServicoEscrit", "Este serviço está bloqueado para o cliente."},
      {"ZuliSCodigoServicoEscritDev", "O serviço de devolução deve ser do tipo \"Troco/Crédito Mês Anterior\"."},
      {"ZuliSConsequenciasCancelamentoExclusao",
       "Atenção: o cancelamento ou a exclusão das notas não pode ser desfeito e atinge as contas a receber "
       "geradas por elas. Deseja continuar?"},
      {"ZuliSContaCtbAnalitica", "A conta contábil do grupo escolhido é analítica; escolha um grupo sintético."},
      {"ZuliSContaPagarReceberEstaPaga", "Esta conta já está totalmente paga."},
      {"ZuliSDataApuracao", "A data final da apuração não pode ser anterior à data inicial."},
      {"ZuliSDataVCtoImposto", "A data de vencimento do imposto não pode ser anterior ao fim da apuração."},
      {"ZuliSDataVctoDataEmiss", "A data de vencimento não pode ser anterior à data de emissão."},
      {"ZuliSDctoNaoPodeSerNulo", "O número do documento deve ser informado."},
      {"ZuliSExclusaoContaRecebida", "Confirma a exclusão deste recebimento?"},
      {"ZuliSExclusaoServicoVariavel", "O serviço variável já foi faturado em nota fiscal e não pode ser excluído."},
      {"ZuliSExisteLctoCtb",
       "Já existem lançamentos contábeis gerados para esta competência. Deseja excluí-los e gerar novamente?"},
      {"ZuliSFaltaContaCtb", "Conta contábil não encontrada."},
      {"ZuliSGIVDataIniMaior", "A data inicial não pode ser posterior à data final."},
      {"ZuliSGerNotaHonBalanco", "O serviço de honorário de balanço não pode estar marcado como honorário por salário."},
      {"ZuliSGerNotaSeqNumInicial",
       "O número inicial informado é maior que o próximo número da sequência de notas. Deseja usar o número "
       "informado?"},
      {"ZuliSGerNotaServHonBalanco",
       "O serviço de honorário de balanço consta entre os serviços fixos ou variáveis desta geração."},
      {"ZuliSGerarRemessaNossoNumero", "A conta %s não tem Nosso Número e não foi incluída na remessa."},
      {"ZuliSGrupoPlanoCaixaContaNaoExistente", "Grupo do plano de contas não configurado."},
      {"ZuliSGruposCtbMascaraDiferente", "Os grupos escolhidos têm máscaras contábeis diferentes."},
      {"ZuliSImpClienteExiste", "Já existem clientes financeiros cadastrados; a importação não será feita."},
      {"ZuliSImpClientePessoa", "Há mais de uma pessoa com o CNPJ/CPF do estabelecimento."},
      {"ZuliSImpostoPago", "Este imposto já está totalmente pago."},
      {"ZuliSPeriodoFatUsuNaoEspecificado", "Período de faturamento dos usuários não especificado no escritório."},
      {"ZuliSPeriodoLimitePeriodoUsuario", "O período deve estar dentro do limite permitido aos usuários: de %s a %s."},
      {"ZuliSPeriodoSelecionado", "A data deve estar dentro do período selecionado: de %s a %s."},
      {"ZuliSRecebimentoMenorEmissao", "A data do recebimento não pode ser anterior à data de emissão da conta."},
      {"ZuliSRemessaBoletoEmitido", "O boleto deste título já foi emitido. Deseja enviá-lo na remessa mesmo assim?"},
      {"ZuliSRemessaBoletoNaoEmitido", "Títulos sem boleto emitido não são enviados na remessa:"},
      {"ZuliSRemessaConvenio", "A conta não tem número de convênio informado."},
      {"ZuliSRemessaConvenioRemessa", "A conta não tem convênio de remessa informado."},
      {"ZuliSRemessaImpRelatorio", "Deseja imprimir o relatório da remessa?"},
      {"ZuliSSemRegCaixaPlano", "Nenhuma conta encontrada nos grupos alterados."},
      {"ZuliSServicoContratoDiaVcto", "O dia de vencimento deve ser de 1 a 31, ou 98 ou 99."},
      {"ZuliSServicoContratoDiaVctoNF", "Contrato com vencimento fixo sem dia de vencimento informado."},
      {"ZuliSServicoEscritCTBTroco", "Serviços do tipo \"Troco/Crédito Mês Anterior\" não são contabilizados."},
      {"ZuliSServicoFixo", "A competência inicial não pode ser posterior à competência final."},
      {"ZuliSServicoNotaDataMaior", "Existe nota fiscal do escritório com data posterior à data de emissão informada."},
      {"ZuliSSitAntecipacaoErrada", "Tipo de antecipação inválido para conta de %s."},
      {"ZuliSSituacaoRPSInvalidaSaoPauloSP",
       "Situação tributária do RPS inválida: para data de emissão %s a %s use o layout %s."},
      {"ZuliSTipoCaixaPlanoCaixaConta", "A conta do plano de contas deve ser analítica."},
      {"ZuliSTipoGrupoPlanoCaixaConta", "O grupo %s do plano de contas não é do tipo Ativo."},
      {"ZuliSTipoGrupoPlanoCaixaContaRes", "O grupo %s do plano de contas é do tipo Ativo e não pode ser usado aqui."},
  };
  // The same object is returned on each call, which is what allows an iterator from one call to be
  // compared with the end from another.
  return c;
}

namespace Vdconsts {

// Tests for a key without the warning and the assertion that text() raises for an unknown one.
bool existe(const char* id) { return catalogo().contains(QString::fromUtf8(id)); }

// Returns the raw text: placeholders and doubled percent signs are left in it, and only the
// overload with arguments resolves them.
QString text(const char* id) {
  const QString chave = QString::fromUtf8(id);
  auto it = catalogo().constFind(chave);
  if (it == catalogo().constEnd()) {
    // Logged before the assertion, so that the key is on record even when a debug build stops on
    // the next line.
    qCWarning(lcMessages) << "Mensagem desconhecida:" << chave;
    Q_ASSERT_X(false, "Vdconsts::text", id);
    // Where assertions are compiled out, the user sees the key itself instead of an empty message,
    // which still identifies the missing text.
    return chave;
  }
  return *it;
}

// An unknown key returns here as its own text and is then formatted like any other message.
QString text(const char* id, const QVariantList& args) { return FormatarMensagem(text(id), args); }

}  // namespace Vdconsts

QString TKuxMensagens::AgruparItensInversaTipoOperacao() {
  return QStringLiteral("Os itens agrupados devem ter tipos de operação inversos.");
}
// States the same rule as the function above from the other side: this text refuses equal
// operation types, that one asks for inverse types.
QString TKuxMensagens::AgruparItensMesmoTipoOperacao() {
  return QStringLiteral("Não é possível agrupar itens do mesmo tipo de operação.");
}
QString TKuxMensagens::CentroCustoAnalitica() { return QStringLiteral("O centro de custo deve ser analítico."); }
QString TKuxMensagens::ClienteFornecedorNaoLocalizada() { return QStringLiteral("Cliente/fornecedor não localizado."); }
QString TKuxMensagens::ConfiguracaoBoletoNaoLocalizada() {
  return QStringLiteral("Configuração de boleto não localizada.");
}
QString TKuxMensagens::ConfiguracaoNaoLocalizada() { return QStringLiteral("Configuração não localizada."); }
QString TKuxMensagens::ContaAnalitica() { return QStringLiteral("A conta deve ser analítica."); }
QString TKuxMensagens::ContaNaoLocalizada() { return QStringLiteral("Conta não localizada."); }
QString TKuxMensagens::ContaPlanoNaoPossuiContaBancaria() {
  return QStringLiteral("A conta do plano de contas não tem conta bancária vinculada.");
}
QString TKuxMensagens::ContaSelecionadaJaEstaVinculada(const QString& codigoConta) {
  return QStringLiteral("A conta selecionada já está vinculada à conta %1.").arg(codigoConta);
}
QString TKuxMensagens::ContaSemRateio() { return QStringLiteral("A conta não aceita rateio por centro de custo."); }
// The text refuses a due date before the entry date; an entry on the 10th that falls due on the
// 5th is such a case.
QString TKuxMensagens::DataLctoMenorVcto() {
  return QStringLiteral("A data de vencimento não pode ser anterior à data do lançamento.");
}
QString TKuxMensagens::DataMenorQueInicialControleCaixa() {
  return QStringLiteral("A data é anterior à data inicial do controle de caixa.");
}
QString TKuxMensagens::DescricaoBancariaJaExiste() { return QStringLiteral("Descrição bancária já cadastrada."); }
QString TKuxMensagens::ExtratoApenasUmLcto() {
  return QStringLiteral("Selecione apenas um lançamento do extrato.");
}
QString TKuxMensagens::HistoricoNaoLocalizado() { return QStringLiteral("Histórico não localizado."); }
QString TKuxMensagens::MoedaSemCotacao(const QString& moeda, const QDate& data) {
  // Both values are filled in one pass, so a "%2" inside the currency name would not be replaced
  // by the date. An invalid date leaves its place empty.
  return QStringLiteral("A moeda %1 não tem cotação em %2.").arg(moeda, data.toString(QStringLiteral("dd/MM/yyyy")));
}
QString TKuxMensagens::MovimentacaoInversaExtrato() {
  return QStringLiteral("A movimentação deve ser inversa à do lançamento do extrato.");
}
QString TKuxMensagens::NaoEhNegociacao() { return QStringLiteral("O código informado não é de uma negociação."); }
QString TKuxMensagens::NaoEhTransacao() { return QStringLiteral("O código informado não é de uma transação."); }
QString TKuxMensagens::NaoPodeTrocarValor() {
  return QStringLiteral("O valor não pode ser alterado: o título já tem pagamentos.");
}
QString TKuxMensagens::NegociacaoNaoLocalizada() { return QStringLiteral("Negociação não localizada."); }
// Zero is refused along with negative numbers, as it is for the interval between instalments
// below.
QString TKuxMensagens::NumeroDeParcelasMaiorQueZero() {
  return QStringLiteral("O número de parcelas deve ser maior que zero.");
}
QString TKuxMensagens::PrazoEntreParcelasMaiorQueZero() {
  return QStringLiteral("O prazo entre as parcelas deve ser maior que zero.");
}
// A title, not an error sentence, hence no full stop at the end.
QString TKuxMensagens::RelContaCenCustoValConta() {
  return QStringLiteral("Relação de contas com valor rateado por centro de custo");
}
QString TKuxMensagens::StatusNaoPodeSerIgual() {
  return QStringLiteral("A nova situação não pode ser igual à situação atual.");
}
QString TKuxMensagens::TipoContaSintetica() { return QStringLiteral("Conta sintética não pode receber lançamentos."); }
QString TKuxMensagens::TipoLancamentoNaoDevePossuirItensCaixa() {
  return QStringLiteral("Este tipo de lançamento não deve ter itens de caixa.");
}
QString TKuxMensagens::TipoLancamentoNaoPossuiCaixa() {
  return QStringLiteral("Este tipo de lançamento não movimenta caixa.");
}
QString TKuxMensagens::TransacaoNaoLocalizada() { return QStringLiteral("Transação não localizada."); }
// One of three texts with the same rule: the modality of an account, the type of a cost centre and
// the type of an account are fixed once entries exist.
QString TKuxMensagens::TrocarModalidadeContaComLcto() {
  return QStringLiteral("A modalidade da conta não pode ser alterada: a conta tem lançamentos.");
}
QString TKuxMensagens::TrocarTipoCentroCustoComLcto() {
  return QStringLiteral("O tipo do centro de custo não pode ser alterado: o centro de custo tem lançamentos.");
}
QString TKuxMensagens::TrocarTipoContaComLcto() {
  return QStringLiteral("O tipo da conta não pode ser alterado: a conta tem lançamentos.");
}
// Covers a difference in either direction, not only a cash value above the one in the statement.
QString TKuxMensagens::ValorCaixaDiferenteValorExtrato() {
  return QStringLiteral("O valor do caixa é diferente do valor do extrato.");
}
QString TKuxMensagens::ZeroNegativoTitulo() { return QStringLiteral("O valor do título deve ser maior que zero."); }

// The single '%' is right here because the text passes through neither arg() nor FormatarMensagem;
// in a formatted catalogue text it would be written twice. A total of exactly 100 is within the
// rule.
QString TKuxPercentual::MaximoPercentual() { return QStringLiteral("O percentual total não pode passar de 100%."); }

// Codes 0 and 1 are both open, and the label of 0 adds that it is local.
QString TKuxListDescricao::PegarSituacaoDoc(int situacao) {
  switch (situacao) {
    case 0: return QStringLiteral("Aberta (local)");
    case 1: return QStringLiteral("Aberto");
    case 2: return QStringLiteral("Parcial");
    case 3: return QStringLiteral("Quitado");
    case 4: return QStringLiteral("Negociado");
    case 5: return QStringLiteral("Cancelado");
    default: return QString();
  }
}

// Combines an action from 0 to 3 with an operation label. Action 2 with operation 1 gives "Usuário
// sem direito de alterar transações de recebimento."
QString TKuxMensagens::UsuarioSemDireito(int acao, int operacao) {
  // The position is the action code, so the order is fixed. The words are read as Latin-1, which
  // suits them because they have no accents; an accented word would need a UTF-8 conversion.
  static const char* const acoes[] = {"consultar", "incluir", "alterar", "excluir"};
  // The range is tested before indexing, because reading outside the array is undefined. An
  // unknown action appears as its number, so the message still says what was asked for.
  const QString a = acao >= 0 && acao <= 3 ? QString::fromLatin1(acoes[acao]) : QString::number(acao);
  const QString o = TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(operacao);
  // An empty label means an unknown operation and is replaced by its number. Known labels begin
  // with a capital and are lowered to fit inside the sentence.
  return QStringLiteral("Usuário sem direito de %1 transações de %2.").arg(a, o.isEmpty() ? QString::number(operacao) : o.toLower());
}

// Gives the verb for codes 1 to 3; the function below gives the noun for the same codes. A new
// code belongs in both.
QString TKuxListDescricao::DescricaoFinalidadeAcerto(int finalidade) {
  switch (finalidade) {
    case 1: return QStringLiteral("Receber");
    case 2: return QStringLiteral("Pagar");
    case 3: return QStringLiteral("Movimentar");
    default: return QString();
  }
}

// UsuarioSemDireito builds its sentence from these nouns, so a code without a label here appears
// there as a bare number.
QString TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(int finalidade) {
  switch (finalidade) {
    case 1: return QStringLiteral("Recebimento");
    case 2: return QStringLiteral("Pagamento");
    case 3: return QStringLiteral("Movimentação");
    default: return QString();
  }
}

QString TKuxListDescricao::SiglaGerarContabilizacao(int codigo) {
  // The position in the array is the code: 0 is "CR" and 4 is "TR". Inserting in the middle would
  // change the meaning of the codes after it.
  static const char* const siglas[] = {"CR", "CP", "RE", "PG", "TR", "FA", "VE", "IN", "NE"};
  // The upper bound is written by hand and must follow the array when an entry is appended, or the
  // new code would give an empty string.
  return codigo >= 0 && codigo <= 8 ? QString::fromLatin1(siglas[codigo]) : QString();
}

QString TKuxListDescricao::DescricaoModalidadeConta(int modalidade) {
  switch (modalidade) {
    // Zero has a label of its own, which keeps "not applicable" apart from an unknown code, whose
    // result is empty.
    case 0: return QStringLiteral("Não se aplica");
    case 1: return QStringLiteral("Conta Caixa");
    case 2: return QStringLiteral("Conta Cheque Pré-Datado");
    case 3: return QStringLiteral("Conta Cheque");
    case 4: return QStringLiteral("Conta Bancária");
    case 5: return QStringLiteral("Conta Moeda");
    default: return QString();
  }
}

QString TKuxMensagens::ZeroNegativo() { return QStringLiteral("O valor deve ser maior que zero."); }
// The comparison is with the open balance, not the full amount: for a title of 100 with 60 paid,
// 50 is already too much.
QString TKuxMensagens::ContaMaiorQueTitulo() {
  return QStringLiteral("O valor informado é maior que o saldo em aberto do título.");
}
QString TKuxMensagens::TituloNaoLocalizado() { return QStringLiteral("Título não localizado."); }
// A sum equal to the account value is allowed; only going past it is refused.
QString TKuxMensagens::RateioMaiorLimite() {
  return QStringLiteral("A soma do rateio por centro de custo não pode passar do valor da conta.");
}
QString TKuxMensagens::CentroCustoJaCadastrado() { return QStringLiteral("Centro de custo já informado no rateio."); }
QString TKuxMensagens::CodigoCentroCustoNaoLocalizado() { return QStringLiteral("Centro de custo não localizado."); }
// The difference arrives as ready text and is inserted unchanged, so the caller chooses its number
// format.
QString TKuxMensagens::TransacaoDesbalanceada(const QString& diferenca) {
  return QStringLiteral("Transação desbalanceada: diferença de %1 entre origens e destinos.").arg(diferenca);
}
QString TKuxMensagens::TransacaoBloqueada() {
  return QStringLiteral("Transação integrada de outro módulo: só pode ser alterada ou excluída no módulo de origem.");
}
QString TKuxMensagens::TransacaoSemOrigemDestino() {
  return QStringLiteral("Informe ao menos uma conta de origem e uma de destino.");
}
QString TKuxMensagens::TransacaoAlteradaOutroUsuario() {
  return QStringLiteral("A transação foi alterada por outro usuário depois de aberta. Abra-a de novo.");
}
QString TKuxMensagens::TituloRepetido() { return QStringLiteral("O mesmo título foi informado em mais de uma conta."); }

// Applies to a cheque total either below or above the account value.
QString TKuxMensagens::ChequesDiferemConta() {
  return QStringLiteral("A soma dos cheques difere do valor da conta.");
}
QString TKuxMensagens::ChequeAlteradoOutroUsuario(int numeroCheque) {
  return QStringLiteral("O cheque %1 foi movimentado por outro usuário. Atualize a lista de cheques.").arg(numeroCheque);
}
QString TKuxMensagens::ChequeMovimentadoDepois(int numeroCheque, int codigoAcerto) {
  // A code above zero names the later transaction; zero or less means the cheque was moved by a
  // clearing, which has no number to show. Cheque 123 with code 45 ends in "pela transação Nº 45."
  return codigoAcerto > 0
             ? QStringLiteral("O cheque %1 foi movimentado depois pela transação Nº %2.").arg(numeroCheque).arg(codigoAcerto)
             : QStringLiteral("O cheque %1 foi movimentado depois por uma compensação.").arg(numeroCheque);
}

}  // namespace platform
