#include <platform/messages.h>

#include <QHash>
#include <QLoggingCategory>

namespace platform {

Q_LOGGING_CATEGORY(lcMessages, "platform.messages")

static QString textoDoArgumento(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  return v.toString();
}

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
    if (i + 1 < n && formato[i + 1] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    // %[index:][-][width][.precision]type
    int j = i + 1;
    auto lerNumero = [&](int& valor) {
      const int inicio = j;
      while (j < n && formato[j].isDigit()) ++j;
      if (j == inicio) return false;
      valor = formato.mid(inicio, j - inicio).toInt();
      return true;
    };
    int indice = -1, largura = 0, precisao = -1, numero = 0;
    const int depoisDoPercentual = j;
    if (lerNumero(numero) && j < n && formato[j] == QLatin1Char(':'))
      indice = numero, ++j;
    else
      j = depoisDoPercentual;
    const bool esquerda = j < n && formato[j] == QLatin1Char('-');
    if (esquerda) ++j;
    lerNumero(largura);
    if (j < n && formato[j] == QLatin1Char('.')) {
      ++j;
      precisao = 0;
      lerNumero(precisao);
    }
    if (j >= n) {
      out += formato.mid(i);
      break;
    }
    const QChar tipo = formato[j].toLower();
    const int arg = indice >= 0 ? indice : proximo;
    if (!QStringLiteral("sdxuf").contains(tipo) || arg >= args.size()) {
      out += formato.mid(i, j - i + 1);
      i = j;
      continue;
    }
    proximo = arg + 1;
    const QVariant& v = args[arg];
    QString texto;
    bool ok = false;
    if (tipo == QLatin1Char('d') || tipo == QLatin1Char('u') || tipo == QLatin1Char('x')) {
      const qlonglong valor = v.toLongLong(&ok);
      if (ok) {
        texto = QString::number(qAbs(valor), tipo == QLatin1Char('x') ? 16 : 10).toUpper();
        if (precisao > texto.size()) texto = texto.rightJustified(precisao, QLatin1Char('0'));
        if (valor < 0) texto.prepend(QLatin1Char('-'));
      }
    }
    if (!ok) {
      texto = textoDoArgumento(v);
      if (tipo == QLatin1Char('s') && precisao >= 0) texto = texto.left(precisao);
    }
    if (largura > texto.size()) texto = esquerda ? texto.leftJustified(largura) : texto.rightJustified(largura);
    out += texto;
    i = j;
  }
  return out;
}

// The framework's texts, and those no library raises yet (each goes to the
// library that first raises it); the libraries' own join when each is loaded.
static QHash<QString, QString>& catalogo() {
  static QHash<QString, QString> c = {
      {"HiroSInscrEstadualInvalidaSintegra", "Inscrição estadual inválida segundo as regras do SINTEGRA."},
      {"SekoSTipoContaInvalida", "A conta contábil informada é sintética. Informe uma conta analítica."},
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
      {"ZuliSChaveImpostoControleNull", "Informe o imposto do controle."},
      {"ZuliSCodigoServicoEscritDev", "O serviço de devolução deve ser do tipo \"Troco/Crédito Mês Anterior\"."},
      {"ZuliSConsequenciasCancelamentoExclusao",
       "Atenção: o cancelamento ou a exclusão das notas não pode ser desfeito e atinge as contas a receber "
       "geradas por elas. Deseja continuar?"},
      {"ZuliSContaCtbAnalitica", "A conta contábil do grupo escolhido é analítica; escolha um grupo sintético."},
      {"ZuliSContaPagarReceberEstaPaga", "Esta conta já está totalmente paga."},
      {"ZuliSDataApuracao", "A data final da apuração não pode ser anterior à data inicial."},
      {"ZuliSDataVCtoImposto", "A data de vencimento do imposto não pode ser anterior ao fim da apuração."},
      {"ZuliSDctoNaoPodeSerNulo", "O número do documento deve ser informado."},
      {"ZuliSExclusaoContaRecebida", "Confirma a exclusão deste recebimento?"},
      {"ZuliSExclusaoServicoVariavel", "O serviço variável já foi faturado em nota fiscal e não pode ser excluído."},
      {"ZuliSExisteLctoCtb",
       "Já existem lançamentos contábeis gerados para esta competência. Deseja excluí-los e gerar novamente?"},
      {"ZuliSFaltaContaCtb", "Conta contábil não encontrada."},
      {"ZuliSGerarRemessaNossoNumero", "A conta %s não tem Nosso Número e não foi incluída na remessa."},
      {"ZuliSGruposCtbMascaraDiferente", "Os grupos escolhidos têm máscaras contábeis diferentes."},
      {"ZuliSImpClienteExiste", "Já existem clientes financeiros cadastrados; a importação não será feita."},
      {"ZuliSImpClientePessoa", "Há mais de uma pessoa com o CNPJ/CPF do estabelecimento."},
      {"ZuliSImpostoPago", "Este imposto já está totalmente pago."},
      {"ZuliSPeriodoSelecionado", "A data deve estar dentro do período selecionado: de %s a %s."},
      {"ZuliSRecebimentoMenorEmissao", "A data do recebimento não pode ser anterior à data de emissão da conta."},
      {"ZuliSRemessaBoletoEmitido", "O boleto deste título já foi emitido. Deseja enviá-lo na remessa mesmo assim?"},
      {"ZuliSRemessaBoletoNaoEmitido", "Títulos sem boleto emitido não são enviados na remessa:"},
      {"ZuliSRemessaConvenio", "A conta não tem número de convênio informado."},
      {"ZuliSRemessaConvenioRemessa", "A conta não tem convênio de remessa informado."},
      {"ZuliSRemessaImpRelatorio", "Deseja imprimir o relatório da remessa?"},
      {"ZuliSSemRegCaixaPlano", "Nenhuma conta encontrada nos grupos alterados."},
      {"ZuliSServicoEscritCTBTroco", "Serviços do tipo \"Troco/Crédito Mês Anterior\" não são contabilizados."},
      {"ZuliSSitAntecipacaoErrada", "Tipo de antecipação inválido para conta de %s."},
  };
  return c;
}

namespace Vdconsts {

bool existe(const char* id) { return catalogo().contains(QString::fromUtf8(id)); }

RegistroMensagens::RegistroMensagens(std::initializer_list<std::pair<const char*, const char*>> textos) {
  auto& c = catalogo();
  for (const auto& [id, texto] : textos) {
    const QString chave = QString::fromUtf8(id);
    const QString valor = QString::fromUtf8(texto);
    auto it = c.constFind(chave);
    if (it != c.constEnd() && *it != valor) {
      qCWarning(lcMessages) << "Mensagem registrada duas vezes com textos diferentes:" << chave;
      Q_ASSERT_X(false, "RegistroMensagens", id);
    }
    c.insert(chave, valor);
  }
}

QString text(const char* id) {
  const QString chave = QString::fromUtf8(id);
  auto it = catalogo().constFind(chave);
  if (it == catalogo().constEnd()) {
    qCWarning(lcMessages) << "Mensagem desconhecida:" << chave;
    Q_ASSERT_X(false, "Vdconsts::text", id);
    return chave;
  }
  return *it;
}

QString text(const char* id, const QVariantList& args) { return FormatarMensagem(text(id), args); }

}  // namespace Vdconsts

}  // namespace platform
